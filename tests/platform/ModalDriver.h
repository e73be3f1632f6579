#pragma once
// Acts on the modal windows that the code under test opens, one after another, from a
// timer that keeps running inside their own event loops: the way a person answers them.

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QWidget* modal)>;

    ModalDriver()
    {
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(10);
    }

    // The next modal window to appear gets this action.
    ModalDriver& Then(Action action)
    {
        actions_.push_back(std::move(action));
        return *this;
    }

    // Modal windows that appeared with no action left for them, or that their action
    // left open (each was closed).
    int Unexpected() const { return unexpected_; }

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) return;
        if (modal == last_) {
            // A window that its action did not close is closed, so that a failing test ends.
            if (++stalled_ * 10 > 3000) {
                ++unexpected_;
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            }
            return;
        }
        last_ = modal;
        stalled_ = 0;
        if (actions_.empty()) {
            ++unexpected_;
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        const Action action = std::move(actions_.front());
        actions_.pop_front();
        action(modal);
    }

    QTimer timer_;
    QPointer<QWidget> last_;
    std::deque<Action> actions_;
    int unexpected_ = 0;
    int stalled_ = 0;
};

// What an error box showed, and whether one was seen at all.
struct BoxSeen
{
    bool seen = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttonCount = 0;
    bool hasOk = false;
    Qt::WindowModality modality = Qt::NonModal;
};

// Reads the box, then presses its OK button.
inline ModalDriver::Action CloseBox(BoxSeen& seen)
{
    return [&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        seen.seen = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttonCount = int(box->buttons().size());
        seen.hasOk = box->button(QMessageBox::Ok) != nullptr;
        seen.modality = box->windowModality();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    };
}
