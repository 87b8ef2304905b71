#pragma once

#include "app/model_lookup.h"

#include <QString>
#include <QStringList>

namespace kyrolane {

// What the window's command line asks for.
struct CommandLine {
    enum class Action {
        Run,    // open the window
        Print,  // print Text on standard output and end with status 0 (--help, --version)
        Refuse, // print Text on standard error and end with status 2
    };
    Action Do = Action::Run;
    QString Text;
    // From --solids DIR; the installed folder is the entry point's to fill in.
    SolidsFolders Folders;
    // kyrolane FILE: the model file chosen when the window opens; empty for none.
    QString File;
};

// Parses the window's arguments (the program's name first). Needs no application object,
// so that --help and --version work without a display; the toolkit's own options are
// refused until the application object has taken them out, so the entry point parses
// once before making it (for --help, --version) and once after. Each option is one entry
// of the parser in command_line.cpp.
CommandLine ParseCommandLine(const QStringList& arguments);

} // namespace kyrolane
