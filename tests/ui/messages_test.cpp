// What the window says and how it reads: the Russian messages for a file that cannot be
// opened and for a bad item, Qt's own strings in Russian, the command line, and the
// locked list's text legible on its field.
#include "ui/command_line.h"
#include "ui/error_message.h"
#include "ui/kyrolane.h"
#include "ui/translations.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using kyrolane::CommandLine;
using kyrolane::Error;
using kyrolane::ErrorKind;
using kyrolane::ErrorMessage;
using kyrolane::FilePlace;
using kyrolane::Item;
using kyrolane::OpenFailure;

namespace {

Error CannotOpen(OpenFailure reason, const std::string& detail, const std::string& file) {
    Error error(ErrorKind::CannotOpen, detail, {}, FilePlace{file});
    error.Because(reason);
    return error;
}

// The relative luminance of an sRGB colour and the contrast of two of them (WCAG 2).
double Luminance(QRgb colour) {
    const auto linear = [](int c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in `image` on its background: the background is the commonest
// colour, the text the pixel that stands out from it most (a stem that fills its pixel).
double TextContrast(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double most = 1.0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, Contrast(colour, background));
    }
    return most;
}

} // namespace

class MessagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void CannotOpenGivesTheFullPathAndTheReason_data();
    void CannotOpenGivesTheFullPathAndTheReason();
    void AMissingFileNamesEveryPlaceTried();
    void ABadItemQuotesTheTextFound();
    void QtSpeaksRussian();
    void CommandLine_data();
    void CommandLine();
    void TheLockedListStaysLegible();
};

void MessagesTest::CannotOpenGivesTheFullPathAndTheReason_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("expected");
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("куб.txt"));
    QTest::newRow("NoSuchFile") << int(OpenFailure::NoSuchFile) << "no such file"
                                << QStringLiteral("Не удаётся открыть файл «%1»: нет такого файла")
                                       .arg(path);
    QTest::newRow("NoPermission")
        << int(OpenFailure::NoPermission) << "permission denied"
        << QStringLiteral("Не удаётся открыть файл «%1»: нет прав на чтение").arg(path);
    QTest::newRow("Folder") << int(OpenFailure::Folder) << "a folder, not a file"
                            << QStringLiteral("Не удаётся открыть файл «%1»: это папка, а не файл")
                                   .arg(path);
    QTest::newRow("NotRegularFile")
        << int(OpenFailure::NotRegularFile) << "not a regular file"
        << QStringLiteral("Не удаётся открыть файл «%1»: это не обычный файл").arg(path);
    QTest::newRow("OtherInTheSystemsWords")
        << int(OpenFailure::Other) << "Input/output error"
        << QStringLiteral("Не удаётся открыть файл «%1»: ошибка системы (Input/output error)")
               .arg(path);
}

void MessagesTest::CannotOpenGivesTheFullPathAndTheReason() {
    QFETCH(int, reason);
    QFETCH(QString, detail);
    QFETCH(QString, expected);
    const Error error =
        CannotOpen(static_cast<OpenFailure>(reason), detail.toStdString(), "куб.txt");
    QCOMPARE(ErrorMessage(error), expected);
}

void MessagesTest::AMissingFileNamesEveryPlaceTried() {
    Error error = CannotOpen(OpenFailure::NoSuchFile, "no such file", "куб.txt");
    error.Trying({"/home/u/куб.txt", "/opt/k/share/kyrolane/solids/куб.txt"});
    QCOMPARE(ErrorMessage(error),
             QStringLiteral("Не удаётся открыть файл «куб.txt»: нет такого файла ни в одном из "
                            "мест: «/home/u/куб.txt», «/opt/k/share/kyrolane/solids/куб.txt»"));
}

void MessagesTest::ABadItemQuotesTheTextFound() {
    Error number(ErrorKind::InvalidNumber, "'1,5e' is not a number", Item::Coordinate(2, 2),
                 FilePlace{"куб.txt", 3, 7});
    number.Finding("1,5e");
    QCOMPARE(ErrorMessage(number),
             QStringLiteral("Файл «куб.txt», строка 3, столбец 7 (вершина 2, z): неверное "
                            "число «1,5e»"));
    Error wide(ErrorKind::Overflow, "40000 outside -32768..32767", {kyrolane::Subject::VertexCount},
               FilePlace{"куб.txt", 1, 1});
    wide.Finding("40000");
    QCOMPARE(ErrorMessage(wide),
             QStringLiteral("Файл «куб.txt», строка 1, столбец 1 (число вершин): переполнение "
                            "«40000»"));
}

void MessagesTest::QtSpeaksRussian() {
    QTranslator translator;
    QVERIFY2(kyrolane::LoadQtTranslations(*QCoreApplication::instance(), translator),
             "qtbase_ru from Qt's translations folder (qt6-translations-l10n)");
    // The list's edit field's own menu, and a message box's button ("OK" is the same word
    // in Qt's Russian).
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        texts.append(action->text().section('\t', 0, 0)); // without the shortcut
    }
    QVERIFY2(texts.contains(QStringLiteral("&Отменить действие")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Выделить всё")), qPrintable(texts.join('|')));
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Kyrolane"), QStringLiteral("текст"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCoreApplication::removeTranslator(&translator);
}

void MessagesTest::CommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text"); // the start of the text, or the chosen folder
    using Action = CommandLine::Action;
    QTest::newRow("Nothing") << QStringList{"kyrolane"} << int(Action::Run) << "";
    QTest::newRow("SolidsFolder") << QStringList{"kyrolane", "--solids", "/my/solids"}
                                  << int(Action::Run) << "/my/solids";
    QTest::newRow("SolidsFolderJoined") << QStringList{"kyrolane", "--solids=мои тела"}
                                        << int(Action::Run) << "мои тела";
    // (With an application object Qt names the program by its file: here the test's.)
    QTest::newRow("Help") << QStringList{"kyrolane", "--help"} << int(Action::Print)
                          << "Usage: ";
    QTest::newRow("HelpBeforeAToolkitOption")
        << QStringList{"kyrolane", "-platform", "xcb", "--help"} << int(Action::Print)
        << "Usage: ";
    QTest::newRow("Version") << QStringList{"kyrolane", "--version"} << int(Action::Print)
                             << QCoreApplication::applicationName() + " ";
    QTest::newRow("UnknownOption") << QStringList{"kyrolane", "--fast"} << int(Action::Refuse)
                                   << "kyrolane: Unknown option 'fast'.";
    QTest::newRow("SolidsWithoutFolder") << QStringList{"kyrolane", "--solids"}
                                         << int(Action::Refuse) << "kyrolane: Missing value";
    QTest::newRow("File") << QStringList{"kyrolane", "мой куб.off"} << int(Action::Run) << "";
    QTest::newRow("SecondFile") << QStringList{"kyrolane", "куб.txt", "шар.off"}
                                << int(Action::Refuse)
                                << "kyrolane: unexpected argument 'шар.off'";
}

void MessagesTest::CommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, text);
    const kyrolane::CommandLine line = kyrolane::ParseCommandLine(arguments);
    QCOMPARE(int(line.Do), action);
    if (line.Do == CommandLine::Action::Run) {
        QCOMPARE(QString::fromStdString(line.Folders.Chosen), text);
        QVERIFY(line.Folders.Installed.empty());
        QCOMPARE(line.File, arguments.size() == 2 && !arguments[1].startsWith('-')
                                ? arguments[1]
                                : QString());
    } else {
        QVERIFY2(line.Text.startsWith(text), qPrintable(line.Text));
    }
}

void MessagesTest::TheLockedListStaysLegible() {
    kyrolane::Kyrolane window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<QComboBox*>(QStringLiteral("solidList"));
    QVERIFY(list != nullptr);
    list->setEnabled(false);
    QLineEdit* field = list->lineEdit();
    const QImage locked = field->grab().toImage();
    // The same kind of list with the style's own colours, for the record.
    QComboBox plain;
    plain.setEditable(true);
    plain.addItem(list->currentText());
    plain.resize(list->size());
    plain.setEnabled(false);
    const double styleOwn = TextContrast(plain.lineEdit()->grab().toImage());
    const double measured = TextContrast(locked);
    qInfo("locked list text contrast %.2f:1 (the style's own disabled text %.2f:1)", measured,
          styleOwn);
    if (measured < 4.5) {
        locked.save(QStringLiteral("locked-list.png"));
    }
    QVERIFY2(measured >= 4.5, "see locked-list.png");
    list->setEnabled(true);
    QVERIFY(TextContrast(field->grab().toImage()) >= measured);
}

QTEST_MAIN(MessagesTest)
#include "messages_test.moc"
