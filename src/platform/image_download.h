#pragma once
// Pictures the game shows from an address (the update notice): a PNG of at
// most `maxBytes` from an https address with its certificate checked, or by
// plain http from this machine only, decoded to at most 4096 × 4096 pixels of
// 24-bit colour (ScreenImage, alpha always 255). The download runs off the main
// thread; the answer comes on it.

#include "platform/device.h"
#include "platform/service_script.h"

#include <functional>
#include <optional>
#include <string>

class ImageDownload {
 public:
  static constexpr int kMaxSide = 4096;

  static void Get(const std::string& url, size_t maxBytes, std::function<void(const ScreenImage&)> ok,
                  std::function<void(const ServiceError&)> failed);
  // An address pictures may come from: https, or http on this machine.
  static bool IsAllowedAddress(const std::string& url);
  // The PNG's pixels; none (with `why`) for anything else or a picture too large.
  static std::optional<ScreenImage> DecodePng(const std::string& bytes, std::string* why = nullptr);
  // Blocks until every download asked for so far has posted its answer (tests).
  static void WaitIdle();
};
