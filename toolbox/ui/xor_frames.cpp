// Inverted outlines: drawn twice on the same rectangle they leave the pixels as they were.
#include "toolbox/ui/window_drags.h"

#include "platform/ui/draw.h"

void XorFrameRect(DeviceContext dc, const pf::Rect& r) {
  if (!dc) return;
  pf::MixMode mix = dc->mix;
  pf::Pen pen = dc->pen;
  dc->mix = pf::MixMode::kInvert;
  dc->pen = pf::Pen{pf::PenStyle::kSolid, pf::kBlack, 1};
  pf::MoveTo(*dc, r.left, r.top);
  pf::LineTo(*dc, r.right, r.top);
  pf::LineTo(*dc, r.right, r.bottom);
  pf::LineTo(*dc, r.left, r.bottom);
  pf::LineTo(*dc, r.left, r.top);
  dc->pen = pen;
  dc->mix = mix;
}

void XorFrameRect(DeviceContext dc, const ShortRect& r) {
  XorFrameRect(dc, ToPfRect(r));
}
