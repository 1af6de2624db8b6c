#pragma once
// Fills a Runtime's service slots from its launch options: audio (silent with --no-audio or
// headless), the curl HTTP client, local notifications (--notification KEY), the dialog
// stand-ins drawn on the runtime's stage, and the outside services (--no-video, --no-addin,
// --accept-gamecentre). Settings are kept when already loaded. Each is then stepped once per
// frame through one service hook, in a fixed order: HTTP, audio, notifications, services,
// dialogs.
namespace engine::app {
class Runtime;
}

namespace engine::services {

void installPlatformServices(app::Runtime& rt);

}  // namespace engine::services
