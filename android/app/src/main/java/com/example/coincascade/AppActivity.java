package com.example.coincascade;

import java.util.Locale;

import org.libsdl.app.SDLActivity;

/**
 * The host activity: SDL's activity, which loads the game's native library and runs it on SDL's
 * thread through SDL_main, plus the host's side of the game's bridge.
 *
 * The game finds this class by its path (the build setting GAME_HOST_CLASS) once, when the VM
 * loads the native library, and from then on calls its public static methods by name and
 * descriptor on the game's thread: each must return at once and hand any work of the user
 * interface to that thread itself. A method the game cannot find only answers the game's
 * fallback, so a host without an advertising or leaderboard service answers as this one does.
 *
 * What the host learns later goes back through the natives below, from any thread: the game
 * takes their arguments at once and runs them at the start of its next frame.
 */
public class AppActivity extends SDLActivity {
    // The game's natives (app/NativeEntryPoints.cpp).
    public static native void processRemoteConfig(int kind, String value);
    public static native void finishMovieAd();
    public static native void interstitialAdShown();
    public static native void setNoMoreLogin(boolean value);
    public static native boolean getNoMoreLogin();
    public static native void nativeInit();

    /**
     * Loaded in this order; SDL runs SDL_main of the last one. libc++_shared first: the game and
     * SDL share the NDK's C++ library.
     */
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "coincascade_native"};
    }

    // Advertising: no service in this host, so no ad ever shows and none is ready.
    public static void doAtFirst() {}
    public static void getRemoteConfig() {}
    public static void setConsent() {}
    public static void showFooterAd() {}
    public static void hideFooterAd() {}
    public static void retryLoadFooterAd() {}
    public static void loadRectangleAd() {}
    public static void showRectangleAd() {}
    public static void hideRectangleAd() {}
    public static boolean isRectangleAdShown() { return false; }
    public static void showInterstitialAd() {}
    public static void showRewardAd() {}
    public static boolean canShowRewardAd() { return false; }
    public static void retryLoadRewardAd() {}
    public static boolean existPopupAd() { return false; }

    // The platform.
    public static void sendScore(int mode, int score) {}
    public static void showLeaderBoard() {}
    public static String getOsVersionStr() { return android.os.Build.VERSION.RELEASE; }
    public static String getAppVersion() { return BuildConfig.VERSION_NAME; }
    public static String getDeviceName() { return android.os.Build.MODEL; }
    public static String getUserCountry() { return Locale.getDefault().getCountry().toUpperCase(Locale.ROOT); }
    public static float getFooterAdHeight() { return 0.0f; }
    public static void toWebsite(String address) {}
    public static void toApp(String packageId) {}
    public static boolean isAlreadyInstalled(String packageId) { return false; }
    public static void scheduleLocalNotification(String text, float delaySeconds, boolean flag, int number, int id) {}
    public static void unscheduleAllLocalNotification() {}
    public static void composeMail(String recipient, String subject, String body) {}
    public static void copyText(String text, String notice) {}
    public static void commonShare(String text, String imagePath) {}
    public static void exitApp() {}
    // Asked only off Android (the game answers these itself on a phone), kept so that this host
    // answers every method of the game's list, as the desktop's does.
    public static boolean isIdfaAvailable() { return true; }
    public static boolean isATTStatusNotDetermined() { return false; }
    public static void showATTDialog() {}
    public static void goATTSetting() {}
}
