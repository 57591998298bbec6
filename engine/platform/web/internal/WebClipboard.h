// The page's clipboard and text field behind engine::Clipboard, and the address fragment of the
// link that opened the page (and of later ones, which arrive as hash changes) behind
// Application::NotifyOpenedLink. WebPlatform::Open installs both.
#pragma once

namespace engine::internal {

void InstallWebClipboard();

}  // namespace engine::internal
