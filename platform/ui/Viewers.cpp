#include "platform/ui/Viewers.h"

#include "platform/ChromiumSetup.h"
#include "platform/EngineModules.h"

#include <QString>

namespace platform::ui {

Viewers* Viewers::shared()
{
    // Widgets live on the main thread only, so a plain static will do.
    static Viewers* const viewers = [] {
        ChromiumSetup::beforeLoad();
        const auto entry =
            EngineModules::entry<Viewers* (*)()>(QStringLiteral(VELLUMIN_VIEWERS_MODULE), "vellumin_viewers");
        return entry ? entry() : nullptr;
    }();
    return viewers;
}

} // namespace platform::ui
