// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/xlsx_text.h"

#include <QTest>

// Checks the text layer below the workbooks: EscapeXlsxText and DecodeXlsxText must undo each
// other, and FormatGeneralNumber must turn a stored number into the text a cell shows.
class XlsxTextTest : public QObject {
  Q_OBJECT

 private slots:
  void EscapeRoundTrips_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("示例文字 abc");
    QTest::newRow("escape-like") << QStringLiteral("_x0041_");
    QTest::newRow("escape-like upper X") << QStringLiteral("_X0041_");
    // The middle underscore could close the first escape or open the second, so both have to be
    // kept from decoding.
    QTest::newRow("chained") << QStringLiteral("_x0041_x0042_");
    QTest::newRow("escaped underscore") << QStringLiteral("_x005F_");
    // The control character is itself stored as an escape that begins with an underscore. Left
    // alone, the text before it would become "_x0041_x0001_" and decode to "A", so its first
    // underscore needs escaping too.
    QTest::newRow("escape-like before control") << QStringLiteral("_x0041\x01");
    QTest::newRow("cr lf") << QStringLiteral("a\r\nb");
    QTest::newRow("controls") << QString::fromUtf16(u"\u0000\u0001\u001f\t\n");
    // Half a surrogate pair has no valid encoding, so it must be escaped, while the complete pair
    // in the next row is ordinary text.
    QTest::newRow("lone surrogate") << QString::fromUtf16(u"a\xD800z");
    QTest::newRow("pair") << QString::fromUtf16(u"\U0001F600");
    QTest::newRow("noncharacter") << QString::fromUtf16(u"\uFFFE\uFFFF");
    QTest::newRow("short patterns") << QStringLiteral("_x41_ _x004_ _x00G1_ x0041_");
  }
  void EscapeRoundTrips() {
    QFETCH(QString, text);
    const QString escaped = EscapeXlsxText(text);
    QCOMPARE(DecodeXlsxText(escaped), text);
    QVERIFY(escaped.isValidUtf16());
    for (const QChar c : escaped) {
      // "\r" fails this check although XML allows it: a parser turns a literal one into "\n", so
      // it has to be escaped.
      QVERIFY2(c >= u' ' || c == u'\t' || c == u'\n', "left a character XML cannot hold");
      QVERIFY(c.unicode() < 0xFFFE);
    }
  }

  void Decodes_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "x_x0041_y"
                            << "xAy";
    QTest::newRow("lower hex") << "_x00e9_"
                               << "é";
    QTest::newRow("carriage return") << "a_x000D_\nb"
                                     << "a\r\nb";
    // Decoding goes through the text once: "_x005F_" gives an underscore, and the "x0041_" after
    // it is not joined to that underscore and decoded again.
    QTest::newRow("escaped underscore") << "_x005F_x0041_"
                                        << "_x0041_";
    QTest::newRow("upper X is text") << "_X0041_"
                                     << "_X0041_";
    QTest::newRow("unterminated") << "_x0041"
                                  << "_x0041";
  }
  void Decodes() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(DecodeXlsxText(stored), shown);
  }

  // Numbers show at most 15 significant digits, without trailing zeros, and exponents have a
  // capital E, a sign and at least two digits. The 16 digits of 1.234567890123457e+17 are thus
  // rounded to 1.23456789012346E+17.
  void FormatsGeneralNumbers_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer") << "10"
                             << "10";
    QTest::newRow("trailing zeros") << "12.50"
                                    << "12.5";
    QTest::newRow("float noise") << "0.30000000000000004"
                                 << "0.3";
    QTest::newRow("third") << "0.333333333333333315"
                           << "0.333333333333333";
    QTest::newRow("large") << "1E+020"
                           << "1E+20";
    QTest::newRow("16 digits") << "1.234567890123457e+17"
                               << "1.23456789012346E+17";
    QTest::newRow("small") << "1e-07"
                           << "1E-07";
    QTest::newRow("negative") << "-20"
                              << "-20";
    QTest::newRow("negative zero") << "-0"
                                   << "0";
    // Text that does not parse as a number comes back unchanged.
    QTest::newRow("not a number") << "abc"
                                  << "abc";
  }
  void FormatsGeneralNumbers() {
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(FormatGeneralNumber(stored), shown);
  }
};

QTEST_MAIN(XlsxTextTest)
#include "xlsx_text_test.moc"
