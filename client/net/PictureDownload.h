#pragma once
// Pictures from the storage host (notice pictures, gacha probability tables): fetched over HTTP
// and decoded as PNG.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Routine.h"

namespace Vestrel::Client::Utils {

// Fetches `url` and decodes the reply as a PNG named `name`, then hands it to `done`. A failed
// request or a reply that does not decode shows the error alert box and `done` is not called; a
// cancelled request ends quietly. Run it as a routine of the component that shows the picture.
engine::Routine DownloadPicture(std::string url, std::string name,
                                std::function<void(std::unique_ptr<engine::Sprite>)> done);

}  // namespace Vestrel::Client::Utils
