#pragma once
// What the transport shows the player: the counted loading circle, toasts and
// the confirm dialog. The game plugs in the global UI services; tests plug in a
// recorder that presses the buttons itself.

#include <functional>
#include <string>

class QMTransportUi {
public:
    // The confirm dialog's kinds the transport uses.
    enum DialogKind : int {
        DIALOG_OK_CANCEL = 1,
        DIALOG_OK = 2,
    };

    virtual ~QMTransportUi() = default;

    // One count of the loading circle, counted across requests.
    virtual void addLoading() = 0;
    virtual void removeLoading() = 0;
    // A toast with UTF-8 text.
    virtual void showToast(const std::string& text) = 0;
    // A confirm dialog over the running scene at z-order 1000. The chosen
    // button's callback runs once; an empty callback only closes the dialog.
    // False (logged) when the dialog could not be built: then neither
    // callback ever runs, and the caller must not wait for one.
    virtual bool showDialog(DialogKind kind, const std::string& text, std::function<void()> onOk,
                            std::function<void()> onCancel) = 0;
};
