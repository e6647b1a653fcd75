/*
 * Builds the whole PDF in memory and writes it in one go. The lines of a page become one content
 * stream, the streams are wrapped in objects, and the byte offset of each object is noted as it is
 * appended, for the cross-reference table that follows. An object's number is its place in the
 * list plus one, so references written ahead of their targets hold only while the push order stays
 * as it is.
 */
#include "guide_pdf.h"

#include <cstdio>

namespace {

// Text inside a PDF string: the three characters that end or escape it are escaped.
std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string PageContent(const std::vector<GuideLine>& lines) {
  std::string content = "BT\n";
  // The baseline drops by the size plus 6 before each line, so an 11-point first line sits at 783.
  // Nothing wraps or starts a new page; the caller must split the text.
  int y = 800;
  for (const GuideLine& line : lines) {
    y -= line.size + 6;
    char head[96];
    std::snprintf(head, sizeof head, "/%s %d Tf 1 0 0 1 56 %d Tm (", line.bold ? "F2" : "F1",
                  line.size, y);
    content += head + Escaped(line.text) + ") Tj\n";
  }
  return content + "ET\n";
}

}  // namespace

bool WriteGuidePdf(const std::string& path, const std::vector<std::vector<GuideLine>>& pages) {
  std::vector<std::string> objects;
  const int pageCount = int(pages.size());
  // 1 catalog, 2 page tree, 3 and 4 fonts, then a page and its content for each page.
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // Page i is object 5 + 2i and its content 6 + 2i: the second page is 7, its content 8.
  for (int i = 0; i < pageCount; ++i) kids += std::to_string(5 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) +
                    " >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>");
  for (int i = 0; i < pageCount; ++i) {
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font "
        "<< /F1 3 0 R /F2 4 0 R >> >> /Contents " +
        std::to_string(6 + 2 * i) + " 0 R >>");
    const std::string content = PageContent(pages[std::size_t(i)]);
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "endstream");
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[32];
    // A cross-reference entry must be exactly 20 bytes, hence the space before the newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The close comes first in the return, so the file is closed even after a short write.
  const bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
  return std::fclose(f) == 0 && ok;
}
