#pragma once

#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace kyrolane {

// The dialogs of saving a picture or an animation and of «О программе». The window asks
// them through this interface, so that a test answers in their place.
class ShareDialogs {
public:
    virtual ~ShareDialogs() = default;
    // The file to write, or an empty text when the user cancels. `suffix` is added to a
    // name typed without one.
    virtual QString SaveFileName(const QString& title, const QString& suggested,
                                 const QString& filter, const QString& suffix) = 0;
    // A recording of `frames` frames: RecordedFrame after each one, false to cancel it.
    virtual void BeginRecording(int frames) = 0;
    virtual bool RecordedFrame(int done) = 0;
    virtual void EndRecording() = 0;
    virtual void SaveFailed(const QString& message) = 0;
    virtual void About(const QString& title, const QString& text) = 0;
};

// The toolkit's own: a file dialog, a progress dialog with «Отмена», message boxes; all
// modal to the window.
class QtShareDialogs final : public ShareDialogs {
public:
    explicit QtShareDialogs(QWidget& window);
    ~QtShareDialogs() override;

    QString SaveFileName(const QString& title, const QString& suggested, const QString& filter,
                         const QString& suffix) override;
    void BeginRecording(int frames) override;
    bool RecordedFrame(int done) override;
    void EndRecording() override;
    void SaveFailed(const QString& message) override;
    void About(const QString& title, const QString& text) override;

private:
    QWidget& window;
    std::unique_ptr<QProgressDialog> progress;
};

} // namespace kyrolane
