package velmo.Pellumet;

/**
 * A host class of an older or broken build: it has only some of the methods
 * the game calls, and one with the wrong signature.
 */
public final class BareScene {
    private BareScene() {
    }

    public static String getVersion() {
        return "0.9.0";
    }

    /** Not the String the game asks for. */
    public static int getChannel() {
        return 10000000;
    }
}
