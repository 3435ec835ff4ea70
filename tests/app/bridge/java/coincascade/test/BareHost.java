package coincascade.test;

/**
 * A host class that lacks every method the game calls. A few names exist with other descriptors,
 * so a look-up that matched by name alone would wrongly find them.
 */
public final class BareHost {
    private BareHost() {}

    public static double getFooterAdHeight() { return 50.0; }
    public static boolean existPopupAd(int unused) { return true; }
    public static String getUserCountry(String unused) { return "JP"; }
    public void showFooterAd() {}
}
