/*
 * Fetches a PNG on a worker and hands back its pixels or an error. Get checks the address on the
 * calling thread, then queues a job that downloads into memory under the byte cap, decodes and
 * answers. Success and failure both go through MainThread::Post, even for a refused address, so no
 * callback runs inside Get itself and none runs without a Pump.
 */
#include "platform/image_download.h"

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/service_script/HttpAddress.h"
#include "platform/service_script/ServiceWorker.h"

#include <httplib.h>
#include <png.h>

namespace {

ServiceWorker& Worker() {
  static ServiceWorker worker("Image download");
  return worker;
}

// Runs on the caller's thread or on the worker. The task copies `failed`, since the reference
// would be dead by the time Pump runs it.
void Fail(const std::function<void(const ServiceError&)>& failed, const std::string& why) {
  Log::Warning("Image download: {}", why);
  MainThread::Post([failed, why] {
    if (failed) failed(ServiceError(why));
  });
}

}  // namespace

bool ImageDownload::IsAllowedAddress(const std::string& url) {
  const auto address = HttpAddress::ParseWeb(url);
  return address && (address->secure || address->IsLoopback());
}

std::optional<ScreenImage> ImageDownload::DecodePng(const std::string& bytes, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    if (why) *why = "not a PNG picture";
    return std::nullopt;
  }
  // Tested before the pixel buffer is allocated, which bounds it to 4096 * 4096 * 4 = 67,108,864
  // bytes.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    if (why) *why = "the picture is larger than 4096 x 4096";
    return std::nullopt;
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it. libpng then converts to four bytes a
  // pixel, so alpha sits at 3, 7, 11 and so on.
  image.format = PNG_FORMAT_RGBA;
  ScreenImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    if (why) *why = "the PNG picture is damaged";
    return std::nullopt;
  }
  // 24-bit colour: what shows through is not kept.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return out;
}

void ImageDownload::Get(const std::string& url, size_t maxBytes, std::function<void(const ScreenImage&)> ok,
                        std::function<void(const ServiceError&)> failed) {
  const auto address = HttpAddress::ParseWeb(url);
  if (!address) return Fail(failed, "not an http or https address");
  if (!address->secure && !address->IsLoopback()) return Fail(failed, "plain http is taken only from this machine");
  Worker().Run([a = *address, maxBytes, ok, failed] {
    httplib::Client client(a.SchemeHostPort());
    if (a.secure) client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    std::string body;
    bool tooLarge = false;
    auto res = client.Get(a.path.c_str(), [&](const char* data, size_t n) {
      // With a cap of 1000 and 900 bytes held, a 200-byte chunk is dropped and returning false
      // cancels the request.
      if (body.size() + n > maxBytes) {
        tooLarge = true;
        return false;
      }
      body.append(data, n);
      return true;
    });
    // Comes before the check of `res`: cancelling also makes the request fail, and the real reason
    // would be lost.
    if (tooLarge) return Fail(failed, "the picture is too large");
    if (!res) return Fail(failed, "request failed: " + httplib::to_string(res.error()));
    if (res->status != 200) return Fail(failed, "answer status " + std::to_string(res->status));
    std::string why;
    std::optional<ScreenImage> picture = DecodePng(body, &why);
    if (!picture) return Fail(failed, why);
    MainThread::Post([ok, picture = std::move(*picture)] {
      if (ok) ok(picture);
    });
  });
}

void ImageDownload::WaitIdle() { Worker().WaitIdle(); }
