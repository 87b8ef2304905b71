#pragma once

#include <QString>

class QWidget;

namespace kyrolane {

// Asks the user for a model file to open. The window holds one; tests put in their own
// to answer without a dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file's path, or an empty string when the user cancelled.
    virtual QString ChooseModelFile(QWidget& parent) = 0;
};

// The toolkit's file dialog, modal over `parent`, for model files and OFF files.
class DialogFileChooser final : public FileChooser {
public:
    QString ChooseModelFile(QWidget& parent) override;
};

} // namespace kyrolane
