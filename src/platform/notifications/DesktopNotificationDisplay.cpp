/*
 * Shows reminders through libnotify when the build has it, and otherwise offers no display at all.
 * The factory initialises the library and the display's destructor shuts it down, so the display's
 * lifetime spans the library's use.
 */
#include "platform/notifications/LocalNotifications.h"

#if SKYREND_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace skyrend::platform {

#if SKYREND_HAVE_LIBNOTIFY

namespace {

class LibnotifyDisplay final : public INotificationDisplay {
public:
    ~LibnotifyDisplay() override {
        if (notify_is_initted()) notify_uninit();
    }
    void Show(const LocalNotification& notification) override {
        NotifyNotification* shown =
            notify_notification_new(notification.Title.c_str(), notification.Body.c_str(), nullptr);
        if (shown == nullptr) return;
        notify_notification_show(shown, nullptr);
        // The new object's reference belongs to this method. Releasing it frees the local object
        // and does not take the notification off the screen.
        g_object_unref(G_OBJECT(shown));
    }
};

}  // namespace

std::unique_ptr<INotificationDisplay> MakeDesktopNotificationDisplay(const std::string& application) {
    if (!notify_is_initted() && !notify_init(application.c_str())) return nullptr;
    // Without a notification server on the session bus nothing would show.
    char* name = nullptr;
    if (!notify_get_server_info(&name, nullptr, nullptr, nullptr)) {
        // No display exists yet whose destructor would undo the initialisation, so it is undone
        // here.
        notify_uninit();
        return nullptr;
    }
    // The server's name is allocated for the caller; it is asked for only to learn whether a
    // server answers.
    g_free(name);
    return std::make_unique<LibnotifyDisplay>();
}

#else

std::unique_ptr<INotificationDisplay> MakeDesktopNotificationDisplay(const std::string&) {
    return nullptr;
}

#endif

}  // namespace skyrend::platform
