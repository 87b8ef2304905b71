// The window's Russian wording of every kind of error and every item.
#include "ui/error_message.h"

#include <QTest>

using kyrolane::Error;
using kyrolane::ErrorKind;
using kyrolane::ErrorMessage;
using kyrolane::FilePlace;
using kyrolane::Item;
using kyrolane::Subject;

Q_DECLARE_METATYPE(ErrorKind)
Q_DECLARE_METATYPE(Item)

class ErrorMessageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void WordsKindPlaceAndItem_data();
    void WordsKindPlaceAndItem();
};

void ErrorMessageTest::WordsKindPlaceAndItem_data() {
    QTest::addColumn<ErrorKind>("kind");
    QTest::addColumn<Item>("item");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    const QString cube = QStringLiteral("куб.txt");
    QTest::newRow("InvalidNumberOfACoordinate")
        << ErrorKind::InvalidNumber << Item::Coordinate(2, 2) << cube << 3 << 7
        << QStringLiteral("Файл «куб.txt», строка 3, столбец 7 (вершина 2, z): неверное число");
    // Without a reason the detail says why; the reasons' words: messages_test.cpp.
    QTest::newRow("CannotOpenNamesTheFullPath")
        << ErrorKind::CannotOpen << Item{} << QStringLiteral("/tmp/усеченный икосаэдр.txt") << 0
        << 0
        << QStringLiteral("Не удаётся открыть файл «/tmp/усеченный икосаэдр.txt»: "
                          "detail in English");
    QTest::newRow("PastEndOfFileAtTheVertexCount")
        << ErrorKind::PastEndOfFile << Item{Subject::VertexCount} << cube << 1 << 1
        << QStringLiteral("Файл «куб.txt», строка 1, столбец 1 (число вершин): "
                          "чтение за концом файла");
    QTest::newRow("OverflowOfTheSecondHeaderNumber")
        << ErrorKind::Overflow << Item{Subject::HeaderNumber} << cube << 1 << 3
        << QStringLiteral("Файл «куб.txt», строка 1, столбец 3 (второе число заголовка): "
                          "переполнение");
    QTest::newRow("OverflowOfTheFaceCount")
        << ErrorKind::Overflow << Item{Subject::FaceCount} << cube << 1 << 5
        << QStringLiteral("Файл «куб.txt», строка 1, столбец 5 (число граней): переполнение");
    QTest::newRow("CoordinateAxesXAndY")
        << ErrorKind::InvalidNumber << Item::Coordinate(1, 0) << cube << 2 << 1
        << QStringLiteral("Файл «куб.txt», строка 2, столбец 1 (вершина 1, x): неверное число");
    QTest::newRow("CoordinateAxisY")
        << ErrorKind::InvalidNumber << Item::Coordinate(1, 1) << cube << 2 << 3
        << QStringLiteral("Файл «куб.txt», строка 2, столбец 3 (вершина 1, y): неверное число");
    QTest::newRow("FaceColour")
        << ErrorKind::Overflow << Item::FaceColour(4) << cube << 9 << 1
        << QStringLiteral("Файл «куб.txt», строка 9, столбец 1 (грань 4, цвет): переполнение");
    QTest::newRow("TableLimitOfTheCorners")
        << ErrorKind::SubscriptOutOfRange << Item::CornerCount(6) << cube << 14 << 3
        << QStringLiteral("Файл «куб.txt», строка 14, столбец 3 (грань 6, число углов): "
                          "индекс вне допустимого диапазона");
    QTest::newRow("VertexNumberOfACorner")
        << ErrorKind::Overflow << Item::VertexNumber(3, 2) << cube << 11 << 5
        << QStringLiteral("Файл «куб.txt», строка 11, столбец 5 (грань 3, номер вершины угла 2): "
                          "переполнение");
    // Errors after the reading name the file as a whole (the window adds it).
    QTest::newRow("DivisionByZeroOfAnEmptySolid")
        << ErrorKind::DivisionByZero << Item{} << QStringLiteral("октаэдр.txt") << 0 << 0
        << QStringLiteral("Файл «октаэдр.txt»: деление на ноль");
    QTest::newRow("InvalidFloatOperationAtADrawPosition")
        << ErrorKind::InvalidFloatOperation << Item::FaceAtPosition(5, 2) << cube << 0 << 0
        << QStringLiteral("Файл «куб.txt» (грань 5 на месте 2 порядка рисования): "
                          "недопустимая операция с плавающей точкой");
    QTest::newRow("InvalidColour")
        << ErrorKind::InvalidColour << Item::FaceColour(7) << cube << 0 << 0
        << QStringLiteral("Файл «куб.txt» (грань 7, цвет): неверный цвет");
    QTest::newRow("VertexPastTheTable")
        << ErrorKind::SubscriptOutOfRange << Item::Vertex(201) << cube << 0 << 0
        << QStringLiteral("Файл «куб.txt» (вершина 201): индекс вне допустимого диапазона");
    QTest::newRow("NoPlaceAtAll") << ErrorKind::Overflow << Item{} << QString() << 0 << 0
                                  << QStringLiteral("Ошибка: переполнение");
}

void ErrorMessageTest::WordsKindPlaceAndItem() {
    QFETCH(ErrorKind, kind);
    QFETCH(Item, item);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, expected);
    const Error error(kind, "detail in English", item, FilePlace{file.toStdString(), line, column});
    QCOMPARE(ErrorMessage(error), expected);
}

QTEST_APPLESS_MAIN(ErrorMessageTest)
#include "error_message_test.moc"
