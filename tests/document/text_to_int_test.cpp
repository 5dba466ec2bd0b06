// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "document/text_to_int.h"

#include <QTest>

// Checks TextToInt against a table of texts and the int each must give. Blanks are skipped, then
// an optional sign and the digits after it are read, in ASCII or full-width form, up to the first
// other character. Text with no leading number gives 0, and a number beyond 32 bits gives the
// nearest limit. Qt Test runs ReadsLeadingInteger once for each row that ReadsLeadingInteger_data
// adds.
class TextToIntTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadsLeadingInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << QStringLiteral("42") << 42;
    QTest::newRow("negative") << QStringLiteral("-5") << -5;
    QTest::newRow("plus sign") << QStringLiteral("+7") << 7;
    QTest::newRow("full-width minus and digits") << QStringLiteral("－１２") << -12;
    QTest::newRow("full-width plus") << QStringLiteral("＋３４") << 34;
    QTest::newRow("mixed widths") << QStringLiteral("1２3") << 123;
    QTest::newRow("leading ASCII blanks") << QStringLiteral(" \t\n 8") << 8;
    QTest::newRow("leading full-width space") << QStringLiteral("\u3000\u3000９") << 9;
    QTest::newRow("trailing text ignored") << QStringLiteral("12abc") << 12;
    QTest::newRow("stops at a second sign") << QStringLiteral("3-4") << 3;
    QTest::newRow("stops at a decimal point") << QStringLiteral("2.9") << 2;
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7;
    QTest::newRow("Null") << QStringLiteral("Null") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("sign only") << QStringLiteral("-") << 0;
    // Blanks are skipped only before the sign; a digit must follow it at once, so the 5 is not
    // reached.
    QTest::newRow("blank between sign and digits") << QStringLiteral("- 5") << 0;
    QTest::newRow("double sign") << QStringLiteral("--5") << 0;
    QTest::newRow("letters first") << QStringLiteral("abc12") << 0;
    QTest::newRow("hexadecimal is not read") << QStringLiteral("0x1F") << 0;
    QTest::newRow("largest") << QStringLiteral("2147483647") << 2147483647;
    // 2147483648 does not fit an int, so the literal is long long and the negated value is cast to
    // the column's type.
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << int(-2147483648LL);
    QTest::newRow("above 32 bits clamps") << QStringLiteral("2147483648") << 2147483647;
    QTest::newRow("far above clamps") << QStringLiteral("99999999999999999999999") << 2147483647;
    QTest::newRow("below 32 bits clamps") << QStringLiteral("-2147483649") << int(-2147483648LL);
    QTest::newRow("far below clamps")
        << QStringLiteral("－９９９９９９９９９９９９") << int(-2147483648LL);
  }
  void ReadsLeadingInteger() {
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(TextToInt(text), value);
  }
};

QTEST_MAIN(TextToIntTest)
#include "text_to_int_test.moc"
