package velmo.Pellumet;

/**
 * The host side of the game library's bridge.
 *
 * On a phone this is the application's activity: it answers the library's
 * device queries and runs the publisher's login and payment, reporting their
 * outcome through the four native callbacks. This class keeps exactly that
 * surface as plain static members, so that a desktop JVM can stand in for the
 * phone: the device strings and the publisher's answers are fields a test or
 * a desktop launcher sets, and every call the library makes is recorded.
 *
 * The library calls the static methods on its main thread and requires the
 * native callbacks on that thread too. This stand-in answers from inside
 * Login and Pay, on the calling thread, which satisfies that.
 */
public final class MainScene {
    /** How the stand-in publisher answers a login or a payment. */
    public static final int ANSWER_NONE = 0;
    public static final int ANSWER_SUCCEED = 1;
    public static final int ANSWER_FAIL = 2;

    public static String imei;
    public static String imsi;
    public static String iccid;
    public static String version;
    public static String channel;
    public static String baseInfo;
    public static String commonJniReply;
    public static int secondEnsure;
    public static int secondEnsureBtn;

    public static int loginAnswer;
    /** The publisher's login id handed to LoginSucceedCallback. */
    public static String loginSid;
    public static int payAnswer;
    /** The order number handed to PaySucceedCallback. */
    public static String payOrderNumber;

    /** A call to the method of this name throws, as a broken host would. */
    public static String throwFrom;

    /** The last text argument each kind of call received. */
    public static String lastPayArgument;
    public static String lastLoginArgument;
    public static String lastCommonJniArgument;

    private static final StringBuilder calls = new StringBuilder();

    static {
        reset();
    }

    private MainScene() {
    }

    /**
     * Loads the game library by its path. Native methods bind to the libraries
     * their own class loaded, so the launcher loads through this class (on a
     * phone the activity calls System.loadLibrary itself). The library's
     * JNI_OnLoad hands the VM to its bridge.
     */
    public static void loadNativeLibrary(String path) {
        System.load(path);
    }

    /** Back to the defaults: channel "10000000", empty device ids, no answers, no calls. */
    public static synchronized void reset() {
        imei = "";
        imsi = "";
        iccid = "";
        version = "1.0.0";
        channel = "10000000";
        baseInfo = "";
        commonJniReply = "";
        secondEnsure = 1;
        secondEnsureBtn = 0;
        loginAnswer = ANSWER_NONE;
        loginSid = "";
        payAnswer = ANSWER_NONE;
        payOrderNumber = "";
        throwFrom = null;
        lastPayArgument = null;
        lastLoginArgument = null;
        lastCommonJniArgument = null;
        calls.setLength(0);
    }

    /** The names of the methods the library called, one per line, in order. */
    public static synchronized String calls() {
        return calls.toString();
    }

    private static synchronized void record(String method) {
        calls.append(method).append('\n');
        if (method.equals(throwFrom)) {
            throw new IllegalStateException(method + " failed on purpose");
        }
    }

    public static void Pay(String order) {
        record("Pay");
        lastPayArgument = order;
        if (payAnswer == ANSWER_SUCCEED) {
            PaySucceedCallback(payOrderNumber);
        } else if (payAnswer == ANSWER_FAIL) {
            PayFailedCallback("");
        }
    }

    public static void Login(String text) {
        record("Login");
        lastLoginArgument = text;
        if (loginAnswer == ANSWER_SUCCEED) {
            LoginSucceedCallback(loginSid);
        } else if (loginAnswer == ANSWER_FAIL) {
            LoginFailedCallback("");
        }
    }

    public static void moreGame() {
        record("moreGame");
    }

    public static String getImei() {
        record("getImei");
        return imei;
    }

    public static String getImsi() {
        record("getImsi");
        return imsi;
    }

    public static String getIccid() {
        record("getIccid");
        return iccid;
    }

    public static String getVersion() {
        record("getVersion");
        return version;
    }

    public static String getChannel() {
        record("getChannel");
        return channel;
    }

    public static String commonJni(String text) {
        record("commonJni");
        lastCommonJniArgument = text;
        return commonJniReply;
    }

    public static String getBaseInfo() {
        record("getBaseInfo");
        return baseInfo;
    }

    public static int SecondEnsure() {
        record("SecondEnsure");
        return secondEnsure;
    }

    public static int SecondEnsureBtn() {
        record("SecondEnsureBtn");
        return secondEnsureBtn;
    }

    /** The payment succeeded; the text is the order number. */
    public static native void PaySucceedCallback(String orderId);

    /** The payment failed or was cancelled; the text is not read. */
    public static native void PayFailedCallback(String reason);

    /** The publisher's login succeeded; the text is its login id. */
    public static native void LoginSucceedCallback(String sid);

    /** The publisher's login failed; the text is not read. */
    public static native void LoginFailedCallback(String reason);
}
