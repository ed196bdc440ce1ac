/*
 * Downloads a picture in one coroutine: send, wait, wrap the bytes as a sprite, decode, hand over.
 * Each failing step shows a box and ends the routine, so `done` receives only a decoded sprite,
 * which it then owns.
 */
#include "client/net/PictureDownload.h"

#include <vector>

#include "client/net/Request.h"
#include "data/AlertBoxCreator.h"
#include "engine/net/HttpClient.h"

namespace Vestrel::Client::Utils {

engine::Routine DownloadPicture(std::string url, std::string name,
                                std::function<void(std::unique_ptr<engine::Sprite>)> done) {
  engine::HttpRequestSpec spec;
  spec.method = engine::HttpMethod::Get;
  spec.url = std::move(url);
  std::shared_ptr<engine::HttpRequest> request = Request::httpClient().Send(std::move(spec));
  co_await engine::WaitFor(*request);
  if (request->cancelled()) co_return;
  if (!request->succeeded()) {
    AlertBoxCreator::CreateErrorAlertBox(request->error(), "");
    co_return;
  }
  const std::string& body = request->body();
  engine::Result<std::unique_ptr<engine::Sprite>> sprite =
      engine::Sprite::FromPng(name, std::vector<uint8_t>(body.begin(), body.end()));
  // The order matters: value() may be used only once FromPng has succeeded. The box text tells the
  // two failures apart.
  if (!sprite || !sprite.value()->Decode()) {
    AlertBoxCreator::CreateErrorAlertBox(
        sprite ? "the picture does not decode" : sprite.errorMessage(), "");
    co_return;
  }
  if (done) done(std::move(sprite.value()));
}

}  // namespace Vestrel::Client::Utils
