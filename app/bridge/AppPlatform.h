#pragma once

/// Everything the game asks of the host activity except advertising. Each operation is one call of
/// the host's static method of the same name; a missing method gives the fallback in the comment.
/// Text results live until the end of the current frame: use them at once or copy them.
class AppPlatform {
public:
    static void sendScore(int mode, int score);            // "(II)V"
    static void showLeaderBoard();                         // "()V"
    static const char* getOsVersionStr();                  // "()Ljava/lang/String;", null
    static const char* getAppVersion();                    // "()Ljava/lang/String;", null
    static const char* getDeviceName();                    // "()Ljava/lang/String;", null
    static const char* getUserCountry();                   // "()Ljava/lang/String;", null
    static float getFooterAdHeight();                      // "()F", 0.0
    static void toWebsite(const char* url);                // "(Ljava/lang/String;)V"
    static void toApp(const char* packageId);              // "(Ljava/lang/String;)V"
    static bool isAlreadyInstalled(const char* packageId); // "(Ljava/lang/String;)Z", false
    static void scheduleLocalNotification(const char* text, float delaySeconds, bool flag, int number,
                                          int id); // "(Ljava/lang/String;FZII)V"
    static void unscheduleAllLocalNotification();  // "()V"
    static void composeMail(const char* to, const char* subject, const char* body);
    static void copyText(const char* text, const char* notice);
    static void commonShare(const char* text, const char* imagePath);
    static void exitApp();

    /// The store page of `packageId`, through `toWebsite`. The two addresses are built by `Helper`,
    /// which sits above this bridge, so these two are defined in the services library
    /// (services/AppPlatformLinks.cpp): calling them needs `services` linked.
    static void toStore(const char* packageId);
    /// The maker's page of apps, through `toWebsite`.
    static void toHomepage();

    // Nothing to do on this platform; fixed results.
    static void loginGame() {}
    static void convertSavedDataToVer2() {}
    static void registerRemoteNotification() {}
    static float getSafeareaBottomY() { return 0.0f; }

    // Tracking permission. On Android (`engine::Device::platform()`) these make no host call and
    // answer that tracking is available and decided. On a platform with a tracking-permission
    // system they ask the host's method of the same name; a missing method answers false.
    static bool isIdfaAvailable();          // "()Z"
    static bool isATTStatusNotDetermined(); // "()Z"
    static void showATTDialog();            // "()V"
    static void goATTSetting();             // "()V"
};
