// A clean headless desktop with a program's resources open and a sound device that records what
// is played, for the fixtures of tests that drive a whole program without a display.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/headless.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "toolbox/resources.h"

// Opens the program module and gives the recording device to *audio; a fatal failure when the
// module does not open.
inline void StartHeadlessProgram(const std::string& module, pf::RecordingAudioDevice** audio) {
  pf::SetBackend(nullptr);
  pf::Headless().Reset();
  pf::ResetWindowSystem();
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, module)) << error;
  auto device = std::make_unique<pf::RecordingAudioDevice>();
  *audio = device.get();
  pf::SetAudioDevice(std::move(device));
}
