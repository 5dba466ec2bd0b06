// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2026 the Imarok authors
#include "exchange/json_document.h"

#include <QtTest>
#include <cmath>
#include <limits>

#include "exchange/number_text.h"

using namespace Qt::StringLiterals;

// Most of these tests go through the public calls of JsonDocument and compare the text it writes,
// so a change in the writer can fail tests that are about something else. The number rule is
// tested on NumberText directly.
class JsonDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  void ReadingRules_data();
  void ReadingRules();
  void NestingLimit();
  void ParseModesAndResult();
  void NumberTextRule_data();
  void NumberTextRule();
  void GetTextConversions_data();
  void GetTextConversions();
  void ResolvePathRootRule_data();
  void ResolvePathRootRule();
  void SetValueCreatesOnlyLastStep();
  void MemberOrderAndReassignment();
  void SetValueMergesIntoObjects();
  void TextValueRoundTrip();
  void EscapeSet_data();
  void EscapeSet();
  void ArrayOperations();
  void MembersAndTypes();
  void LeafValuesKeepSeparatorText();
  void DocumentsFromPaths();
  void CopySharesUntilParse();
};

void JsonDocumentTest::ReadingRules_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QString>("written");  // ToText after a mode-1 Parse
  QTest::addColumn<int>("offset");       // where reading stopped; -1 when accepted

  // An accepted text reports offset -1, which keeps it apart from a refusal at offset 0.
  auto accept = [](const char* name, const QString& text, const QString& written) {
    QTest::newRow(name) << text << true << written << -1;
  };
  auto refuse = [](const char* name, const QString& text, int offset) {
    QTest::newRow(name) << text << false << QString() << offset;
  };
  accept("object", uR"({"a":1,"b":[true,false,null]})"_s, uR"({"a":1,"b":[true,false,null]})"_s);
  accept("whitespace", QStringLiteral(" \t\r\n[ 1 , 2 ,3 ]\n"), QStringLiteral("[1,2,3]"));
  accept("top-level number", QStringLiteral("123"), QStringLiteral("123"));
  accept("top-level string", uR"("x")"_s, uR"("x")"_s);
  // Numbers are kept as values and not as typed, so -0.5E+2 comes back as -50.
  accept("exponent", QStringLiteral("-0.5E+2"), QStringLiteral("-50"));
  accept("escapes", uR"(["\"\\\/\b\f\n\r\t\u00e9\u4E2D"])"_s,
         uR"(["\"\\/\b\f\n\r\t)"_s + QStringLiteral("é中\"]"));
  accept("surrogate pair escape", uR"(["\ud83d\ude00"])"_s, QStringLiteral("[\"\U0001F600\"]"));
  // \p and \l are no JSON escapes, so the backslash is kept as a character and doubled on writing.
  // A path whose next letter does form an escape, such as \n, is still read as that escape.
  accept("lenient backslash path", uR"(["D:\pics\logo.png"])"_s, uR"(["D:\\pics\\logo.png"])"_s);
  accept("lenient backslash before x", uR"(["\x41"])"_s, uR"(["\\x41"])"_s);
  accept("escaped backslash then letter", uR"(["a\\b"])"_s, uR"(["a\\b"])"_s);
  // The later value wins but the member stays where it first stood, so a comes before b with the
  // value 3.
  accept("repeated member keeps first place", uR"({"a":1,"b":2,"a":3})"_s, uR"({"a":3,"b":2})"_s);
  // Numbers too large for a double become infinite, which JSON can only write as null. Those too
  // small become 0.
  accept("out of range numbers", QStringLiteral("[1e400,-1e400,1e-400,0.0000001e-400]"),
         QStringLiteral("[null,null,0,0]"));

  refuse("empty", QString(), 0);
  // Blanks are skipped first, so the offset is the end of the text and not its start.
  refuse("blank", QStringLiteral("   "), 3);
  // The offset points at the closing brace, index 7, where another member name had to follow, and
  // not at the comma.
  refuse("trailing comma in object", uR"({"a":1,})"_s, 7);
  refuse("trailing comma in array", QStringLiteral("[1,]"), 3);
  refuse("missing comma", QStringLiteral("[1 2]"), 3);
  refuse("single quotes", QStringLiteral("{'a':1}"), 1);
  refuse("bare name", QStringLiteral("{a:1}"), 1);
  // The 0 is a complete number by itself, so reading stops at the 1 as text after the value. The
  // hexadecimal row stops at its x for the same reason.
  refuse("leading zero", QStringLiteral("01"), 1);
  refuse("point without digits", QStringLiteral("1."), 2);
  refuse("leading point", QStringLiteral(".5"), 0);
  refuse("plus sign", QStringLiteral("+1"), 0);
  refuse("hexadecimal", QStringLiteral("0x10"), 1);
  refuse("NaN", QStringLiteral("NaN"), 0);
  // Literals are matched as a whole, so a cut-off one is reported at its first character.
  // Unfinished strings are reported at the point where reading stopped.
  refuse("truncated literal", QStringLiteral("nul"), 0);
  refuse("unterminated string", uR"("abc)"_s, 4);
  refuse("backslash at the end", uR"("abc\)"_s, 5);
  // The offset is that of the closing quote, the first character that is not a hex digit where
  // four are required.
  refuse("short unicode escape", uR"("a\u12")"_s, 6);
  refuse("raw line feed in string", QStringLiteral("\"a\nb\""), 2);
  refuse("comment", QStringLiteral("// c\n1"), 0);
  refuse("text after the value", QStringLiteral("{} {}"), 3);
  refuse("byte order mark", QStringLiteral("\uFEFF{}"), 0);
}

void JsonDocumentTest::ReadingRules() {
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(QString, written);
  QFETCH(int, offset);
  JsonDocument document;
  // Mode 1 is used because mode 0 would read a top-level string a second time, and the string row
  // could not come back as written.
  QCOMPARE(document.Parse(text, 1), accepted);
  QCOMPARE(document.ErrorOffset(), offset);
  QCOMPARE(document.ErrorText().isEmpty(), accepted);
  if (accepted) QCOMPARE(document.ToText(), written);
}

void JsonDocumentTest::NestingLimit() {
  JsonDocument document;
  // 512 open levels are the deepest nesting accepted, and the writer has to cope with the same
  // depth as the reader.
  const QString deepest = QString(512, u'[') + QString(512, u']');
  QVERIFY(document.Parse(deepest, 1));
  QCOMPARE(document.ToText(), deepest);

  // The object counts as a level too, so the last of the 512 brackets is the 513th. It stands
  // after the five characters {"a": at offset 5 + 511 = 516.
  const QString too_deep =
      QStringLiteral("{\"a\":") + QString(512, u'[') + QString(512, u']') + u'}';
  QVERIFY(!document.Parse(too_deep, 1));
  QCOMPARE(document.ErrorOffset(), 5 + 511);
  // The limit has to be checked while descending. Checking it after reading would come too late
  // for input this deep.
  QVERIFY(!document.Parse(QString(100000, u'['), 1));  // refused, not a stack overflow
}

void JsonDocumentTest::ParseModesAndResult() {
  JsonDocument document;
  QVERIFY(document.SetValue(QStringLiteral("old"), QStringLiteral("1"), false));
  QVERIFY(document.Parse(QStringLiteral("123"), 0));
  QCOMPARE(document.ToText(), QStringLiteral("123"));  // nothing of before survives

  // Mode 0 reads a top-level string's content once more; mode 1 keeps the string.
  const QString wrapped = uR"("{\"a\":\"x\"}")"_s;
  // The string's content is an object in JSON form, so mode 0 makes that object the document and
  // its member a can be reached directly.
  QVERIFY(document.Parse(wrapped, 0));
  QCOMPARE(document.GetText(QStringLiteral("a"), false), QStringLiteral("x"));
  QVERIFY(document.Parse(wrapped, 1));
  // In mode 1 the root stays a string, and the empty path returns its text with the inner quotes
  // unescaped.
  QCOMPARE(document.GetText(QString(), false), uR"({"a":"x"})"_s);
  QVERIFY(!document.Parse(uR"("not json")"_s, 0));
  QCOMPARE(document.ErrorOffset(), 0);  // offset inside the string's content
  QVERIFY(document.Parse(uR"("not json")"_s, 1));

  // A false result does not always mean that the document is unchanged. null is read and becomes
  // the root, though Parse returns false, and the offset of -1 tells this apart from a syntax
  // error.
  QVERIFY(!document.Parse(QStringLiteral("null"), 0));
  QCOMPARE(document.ErrorOffset(), -1);  // read, but null is no document
  QCOMPARE(document.ToText(), QStringLiteral("null"));
  // A syntax error leaves the earlier document in place. The root is still the null from the call
  // before, although [1] was readable up to the x.
  QVERIFY(!document.Parse(QStringLiteral("[1]x"), 0));
  QCOMPARE(document.ToText(), QStringLiteral("null"));
}

// The rule is the one JavaScript uses for numbers: the fewest digits that read back as the same
// double, plain notation from 1e-6 up to just below 1e21, and an exponent outside that range.
void JsonDocumentTest::NumberTextRule_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("integer") << 10.0 << "10";
  QTest::newRow("half") << 0.5 << "0.5";
  QTest::newRow("negative") << -2.25 << "-2.25";
  // The sign of a negative zero is dropped.
  QTest::newRow("minus zero") << -0.0 << "0";
  QTest::newRow("1e21") << 1e21 << "1e+21";
  QTest::newRow("just below 1e21") << 1e20 << "100000000000000000000";
  QTest::newRow("long integer") << 123456789012345680000.0 << "123456789012345680000";
  QTest::newRow("1.5e-7") << 1.5e-7 << "1.5e-7";
  QTest::newRow("1e-6") << 1e-6 << "0.000001";
  QTest::newRow("shortest digits") << 0.1 + 0.2 << "0.30000000000000004";
  QTest::newRow("mixed") << 123.456 << "123.456";
  // A positive exponent carries a plus sign, and exponents are not padded with zeros, as 1.5e-7
  // shows.
  QTest::newRow("largest") << 1.7976931348623157e308 << "1.7976931348623157e+308";
  QTest::newRow("smallest") << 5e-324 << "5e-324";
  // NumberText itself gives NaN and -Infinity, which are not JSON. The JSON writer has to turn
  // such values into null on its own.
  QTest::newRow("nan") << std::nan("") << "NaN";
  QTest::newRow("infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
}

void JsonDocumentTest::NumberTextRule() {
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(NumberText(value), text);
}

// For each path the second column is the plain text and the third the JSON form. They differ for
// strings, objects, arrays and null.
void JsonDocumentTest::GetTextConversions_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("json");
  QTest::newRow("number") << "n"
                          << "10"
                          << "10";
  QTest::newRow("fraction") << "h"
                            << "0.5"
                            << "0.5";
  QTest::newRow("big") << "big"
                       << "1e+21"
                       << "1e+21";
  QTest::newRow("true") << "t"
                        << "true"
                        << "true";
  QTest::newRow("string") << "s"
                          << "a\"b"
                          << R"("a\"b")";
  // Plain text of an object follows JavaScript's string conversion and does not show its members.
  // A caller who needs the content has to ask for the JSON form.
  QTest::newRow("object") << "o"
                          << "[object Object]"
                          << R"({"x":1})";
  QTest::newRow("array") << "a"
                         << "1,2"
                         << "[1,2]";
  // Inner arrays are flattened into the same comma list, and null leaves an empty place between
  // two commas. The structure can't be recovered from the plain text.
  QTest::newRow("nested array") << "mix"
                                << "1,2,3,,x,[object Object]"
                                << R"([1,[2,3],null,"x",{}])";
  QTest::newRow("empty array") << "e"
                               << ""
                               << "[]";
  // Plain text can't tell null from a missing member, as both are empty. The JSON form can: it
  // gives null here and nothing for the missing one.
  QTest::newRow("null") << "nul"
                        << ""
                        << "null";
  QTest::newRow("missing") << "nope"
                           << ""
                           << "";
  QTest::newRow("through missing") << "nope.deeper"
                                   << ""
                                   << "";
  QTest::newRow("through null") << "nul.x"
                                << ""
                                << "";
  // Strings have no members, not even a length, so the path ends as if nothing were there.
  QTest::newRow("through string") << "s.length"
                                  << ""
                                  << "";
  QTest::newRow("member") << "o.x"
                          << "1"
                          << "1";
  QTest::newRow("element") << "a[1]"
                           << "2"
                           << "2";
  QTest::newRow("element past the end") << "a[2]"
                                        << ""
                                        << "";
  // A path that can't be read gives the same empty result as a missing member and reports no error
  // here.
  QTest::newRow("unreadable path") << "o x"
                                   << ""
                                   << "";
}

void JsonDocumentTest::GetTextConversions() {
  QFETCH(QString, path);
  QFETCH(QString, text);
  QFETCH(QString, json);
  const QString text_of_document =
      uR"({"n":10,"h":0.5,"big":1e21,"t":true,"s":"a\"b","o":{"x":1},"a":[1,2],)"
      R"("mix":[1,[2,3],null,"x",{}],"e":[],"nul":null})"_s;
  JsonDocument document;
  QVERIFY(document.Parse(text_of_document, 0));
  QCOMPARE(document.GetText(path, false), text);
  QCOMPARE(document.GetText(path, true), json);
  // GetJsonText has to stay equal to GetText with the JSON flag set, for missing and unreadable
  // paths as well.
  QCOMPARE(document.GetJsonText(path), json);
}

// The root is called da, but a member may have that name too. A path starting with da. is taken as
// absolute only if it leads to a value that way, and otherwise it is resolved below the root like
// any relative path.
void JsonDocumentTest::ResolvePathRootRule_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("resolved");
  QTest::addColumn<bool>("names");
  QTest::newRow("empty is the root") << ""
                                     << "da" << true;
  QTest::newRow("da is the root") << "da"
                                  << "da" << true;
  QTest::newRow("relative") << "x"
                            << "da.x" << true;
  QTest::newRow("absolute with value") << "da.x"
                                       << "da.x" << true;
  // The root has no q, so the path is read as relative and finds the q of the member named da,
  // giving da.da.q.
  QTest::newRow("absolute without value") << "da.q"
                                          << "da.da.q" << true;
  // Neither reading finds a value. The relative form is reported all the same, together with
  // false.
  QTest::newRow("absolute nowhere") << "da.none"
                                    << "da.da.none" << false;
  // The root does have n, but null counts as no value, so the absolute reading is given up here
  // too.
  QTest::newRow("absolute null") << "da.n"
                                 << "da.da.n" << false;
  // The name da has to stand as a whole step, so dax is an ordinary member name.
  QTest::newRow("only starts with da") << "dax"
                                       << "da.dax" << false;
  QTest::newRow("array element") << "arr[0].y"
                                 << "da.arr[0].y" << true;
  QTest::newRow("null member") << "n"
                               << "da.n" << false;
  QTest::newRow("through null") << "n.x"
                                << "da.n.x" << false;
  QTest::newRow("through missing") << "none.x"
                                   << "da.none.x" << false;
}

void JsonDocumentTest::ResolvePathRootRule() {
  QFETCH(QString, path);
  QFETCH(QString, resolved);
  QFETCH(bool, names);
  JsonDocument document;
  QVERIFY(document.Parse(uR"({"x":1,"da":{"q":5},"n":null,"arr":[{"y":3}]})"_s, 0));
  QString absolute;
  QCOMPARE(document.ResolvePath(path, &absolute), names);
  QCOMPARE(absolute, resolved);
  // Has must agree with ResolvePath, which means that a member holding null counts as absent.
  QCOMPARE(document.Has(path), names);
}

// The last argument of SetValue chooses how the value is read: false stores it as text, true reads
// it as JSON. The parent of the last step must already exist, so nested objects are built from the
// outside in.
void JsonDocumentTest::SetValueCreatesOnlyLastStep() {
  JsonDocument document;
  QCOMPARE(document.ToText(), QStringLiteral("{}"));
  // PicCfg does not exist yet, so the call fails and leaves no half-built parent behind.
  QVERIFY(!document.SetValue(QStringLiteral("PicCfg.TotalLayer"), QStringLiteral("3"), false));
  QCOMPARE(document.ToText(), QStringLiteral("{}"));
  QVERIFY(document.SetValue(QStringLiteral("PicCfg"), QStringLiteral("{}"), true));
  QVERIFY(document.SetValue(QStringLiteral("PicCfg.TotalLayer"), QStringLiteral("3"), false));
  QCOMPARE(document.ToText(), uR"({"PicCfg":{"TotalLayer":"3"}})"_s);

  // Under a string, past the end of an array, and through an unreadable path: nothing stored.
  QVERIFY(!document.SetValue(QStringLiteral("PicCfg.TotalLayer.x"), QStringLiteral("1"), false));
  QVERIFY(document.SetValue(QStringLiteral("list"), QStringLiteral("[1]"), true));
  // The array has one element. Index 1 equals its length and appends, while index 2 would leave a
  // gap and is refused.
  QVERIFY(!document.SetValue(QStringLiteral("list[2]"), QStringLiteral("x"), false));
  QVERIFY(document.SetValue(QStringLiteral("list[1]"), QStringLiteral("x"), false));
  QVERIFY(!document.SetValue(QStringLiteral("a b"), QStringLiteral("x"), false));
  // The text is not valid JSON, so the value is refused and no member called bad is created.
  QVERIFY(!document.SetValue(QStringLiteral("bad"), QStringLiteral("{oops}"), true));
  QCOMPARE(document.ToText(), uR"({"PicCfg":{"TotalLayer":"3"},"list":[1,"x"]})"_s);

  // Setting the root replaces the whole document, which may then be a bare string. Clear brings
  // back an empty object.
  QVERIFY(document.SetValue(QStringLiteral("da"), QStringLiteral("whole"), false));
  QCOMPARE(document.ToText(), uR"("whole")"_s);
  QVERIFY(document.Clear());
  QCOMPARE(document.ToText(), QStringLiteral("{}"));
}

void JsonDocumentTest::MemberOrderAndReassignment() {
  JsonDocument document;
  for (const char* name : {"b", "a", "c"}) {
    QVERIFY(document.SetValue(QString::fromLatin1(name), QString::fromLatin1(name), false));
  }
  // Assigning to an existing member keeps its place, even when the type of the value changes.
  QVERIFY(document.SetValue(QStringLiteral("b"), QStringLiteral("[2]"), true));
  QVERIFY(document.SetNumber(QStringLiteral("a"), 1.5));
  QCOMPARE(document.ToText(), uR"({"b":[2],"a":1.5,"c":"c"})"_s);
  // Removing gives up the place, so setting b again puts it after c. The second Remove finds
  // nothing and returns false.
  QVERIFY(document.Remove(QStringLiteral("b")));
  QVERIFY(!document.Remove(QStringLiteral("b")));
  QVERIFY(document.SetValue(QStringLiteral("b"), QStringLiteral("again"), false));
  QCOMPARE(document.MemberNames(QString()), QStringList({"a", "c", "b"}));

  // Objects large enough to be indexed keep the same order rules.
  JsonDocument large;
  // Starts with m0 to m39 in order. Taking out m5 moves m7 from index 7 to 6, giving m7 a new
  // value does not move it, and m5 returns at the end, which makes 40 names again.
  for (int i = 0; i < 40; ++i) large.SetNumber(QStringLiteral("m%1").arg(i), i);
  QVERIFY(large.Remove(QStringLiteral("m5")));
  QVERIFY(large.SetValue(QStringLiteral("m7"), QStringLiteral("seven"), false));
  QVERIFY(large.SetValue(QStringLiteral("m5"), QStringLiteral("five"), false));
  const QStringList names = large.MemberNames(QString());
  QCOMPARE(names.size(), 40);
  QCOMPARE(names.indexOf(QStringLiteral("m7")), 6);
  QCOMPARE(names.last(), QStringLiteral("m5"));
  // m39 also moved when m5 was removed, so this lookup fails if an index by name still holds the
  // old positions.
  QCOMPARE(large.GetText(QStringLiteral("m39"), false), QStringLiteral("39"));
  QCOMPARE(large.GetText(QStringLiteral("m7"), false), QStringLiteral("seven"));
}

void JsonDocumentTest::SetValueMergesIntoObjects() {
  JsonDocument document;
  QVERIFY(document.SetValue(QStringLiteral("o"),
                            uR"({"a":"1","n":2,"k":{"x":1},"l":[1],"z":{"y":1}})"_s, true));
  // A JSON object set on an existing object is merged member by member. Plain values are
  // overwritten, inner objects are merged in turn and inner arrays are joined, so [1] and [2] give
  // [1,2]. The object z is not replaced by the number 5, and the new member b goes to the end.
  QVERIFY(document.SetValue(QStringLiteral("o"),
                            uR"({"b":true,"a":"z","n":3,"k":{"y":2},"l":[2],"z":5})"_s, true));
  QCOMPARE(document.GetText(QStringLiteral("o"), true),
           uR"({"a":"z","n":3,"k":{"x":1,"y":2},"l":[1,2],"z":{"y":1},"b":true})"_s);
  QVERIFY(document.SetValue(QStringLiteral("o"), QString(), true));  // empty merges nothing
  // Arrays are joined only inside a merge. When the path names the array itself, the new one takes
  // its place.
  QVERIFY(document.SetValue(QStringLiteral("o.l"), QStringLiteral("[9]"), true));  // replaces
  // On a member that does not exist yet, an empty expression creates an empty object.
  QVERIFY(document.SetValue(QStringLiteral("fresh"), QString(), true));
  QCOMPARE(document.ToText(),
           uR"({"o":{"a":"z","n":3,"k":{"x":1,"y":2},"l":[9],"z":{"y":1},"b":true},"fresh":{}})"_s);
  // SetExpression replaces the object outright, so it is the call to use when old members must not
  // survive.
  QVERIFY(document.SetExpression(QStringLiteral("o"), uR"({"only":1})"_s));
  QCOMPARE(document.GetText(QStringLiteral("o"), true), uR"({"only":1})"_s);
}

void JsonDocumentTest::TextValueRoundTrip() {
  const QString value = QStringLiteral("C:\\a'b\"c\r\nd");
  JsonDocument document;
  // The value mixes a backslash, both kinds of quote and a line break. The apostrophe is written
  // as it is, and the others are escaped.
  QVERIFY(document.SetValue(QStringLiteral("v"), value, false));
  QCOMPARE(document.GetText(QStringLiteral("v"), false), value);
  // A backslash is written \\ so that any JSON reader takes the text back.
  const QString text = document.ToText();
  QCOMPARE(text, uR"({"v":"C:\\a'b\"c\r\nd"})"_s);
  JsonDocument again;
  QVERIFY(again.Parse(text, 0));
  QCOMPARE(again.GetText(QStringLiteral("v"), false), value);
}

void JsonDocumentTest::EscapeSet_data() {
  QTest::addColumn<QString>("character");
  QTest::addColumn<QString>("written");
  auto row = [](char16_t c, const QString& written) {
    QTest::addRow("U+%04X", unsigned{c}) << QString(QChar(c)) << written;
  };
  // These are mainly the first and last characters of the escaped ranges. Next to the control
  // characters they include invisible and formatting ones such as U+200C to U+200F.
  for (char16_t c :
       {0x0000, 0x0001, 0x001F, 0x007F, 0x009F, 0x00AD, 0x0600, 0x0604, 0x070F, 0x17B4,
        0x17B5, 0x200C, 0x200F, 0x2028, 0x202F, 0x2060, 0x206F, 0xFEFF, 0xFFF0, 0xFFFF}) {
    row(c, QStringLiteral("\\u") + QString::number(c, 16).rightJustified(4, u'0'));
  }
  row(u'\b', QStringLiteral("\\b"));
  row(u'\t', QStringLiteral("\\t"));
  row(u'\n', QStringLiteral("\\n"));
  row(u'\f', QStringLiteral("\\f"));
  row(u'\r', QStringLiteral("\\r"));
  row(u'"', QStringLiteral("\\\""));
  row(u'\\', QStringLiteral("\\\\"));
  // Many of these stand directly beside an escaped range, such as U+00AE after U+00AD or U+200B
  // before U+200C, so a range that is one too wide fails here.
  for (char16_t c :
       {u'/', u'\'', u'~', char16_t{0x00A0}, char16_t{0x00AE}, char16_t{0x0605}, char16_t{0x200B},
        char16_t{0x2030}, char16_t{0xFEFE}, char16_t{0xFFEF}, char16_t{0x4E2D}}) {
    row(c, QString(QChar(c)));
  }
}

void JsonDocumentTest::EscapeSet() {
  QFETCH(QString, character);
  QFETCH(QString, written);
  JsonDocument document;
  QVERIFY(document.SetValue(QStringLiteral("s"), character, false));
  QCOMPARE(document.ToText(), QStringLiteral("{\"s\":\"") + written + QStringLiteral("\"}"));
  JsonDocument again;
  QVERIFY(again.Parse(document.ToText(), 0));
  // Reading back must return the same character, U+0000 included, so text must not be cut off at a
  // null character.
  QCOMPARE(again.GetText(QStringLiteral("s"), false), character);
}

void JsonDocumentTest::ArrayOperations() {
  JsonDocument document;
  QVERIFY(document.SetValue(QStringLiteral("list"), QStringLiteral("not an array"), false));
  // The member holds text, which the first ArrayAdd discards in favour of a new array. The last
  // two arguments say whether the value is JSON and whether it goes to the front.
  QVERIFY(document.ArrayAdd(QStringLiteral("b"), QStringLiteral("list"), false, false));
  QVERIFY(document.ArrayAdd(QStringLiteral("a"), QStringLiteral("list"), false, true));
  QVERIFY(document.ArrayAdd(uR"({"k":1})"_s, QStringLiteral("list"), true, false));
  QVERIFY(!document.ArrayAdd(QStringLiteral("{bad"), QStringLiteral("list"), true, false));
  // Only the array itself is created when needed. Its parent none does not exist, so the call is
  // refused.
  QVERIFY(!document.ArrayAdd(QStringLiteral("x"), QStringLiteral("none.list"), false, false));
  QCOMPARE(document.GetText(QStringLiteral("list"), true), uR"(["a","b",{"k":1}])"_s);
  QCOMPARE(document.Count(QStringLiteral("list")), 3);
  // Count gives 0 for a value that is not an array, here the text a.
  QCOMPARE(document.Count(QStringLiteral("list[0]")), 0);

  QCOMPARE(document.ArrayGetText(1, QStringLiteral("list"), false), QStringLiteral("b"));
  // Plain text of an object element is empty here, whereas GetText gives [object Object] for an
  // object. The JSON form on the next line does return it.
  QCOMPARE(document.ArrayGetText(2, QStringLiteral("list"), false), QString());
  QCOMPARE(document.ArrayGetText(2, QStringLiteral("list"), true), uR"({"k":1})"_s);
  QCOMPARE(document.ArrayGetText(3, QStringLiteral("list"), true), QString());
  QCOMPARE(document.GetText(QStringLiteral("list[2].k"), false), QStringLiteral("1"));

  QVERIFY(document.ArraySet(0, QStringLiteral("list"), QStringLiteral("7"), true));
  // The array has three elements, so index 3 appends and index 9 is refused. Removing index 1 then
  // takes out b and leaves three again, which is why index 3 fails in the second ArrayRemove.
  QVERIFY(document.ArraySet(3, QStringLiteral("list"), QStringLiteral("end"), false));
  QVERIFY(!document.ArraySet(9, QStringLiteral("list"), QStringLiteral("far"), false));
  QVERIFY(document.ArrayRemove(1, QStringLiteral("list")));
  QVERIFY(!document.ArrayRemove(3, QStringLiteral("list")));
  QVERIFY(!document.ArrayRemove(-1, QStringLiteral("list")));
  QCOMPARE(document.GetText(QStringLiteral("list"), true), uR"([7,{"k":1},"end"])"_s);
}

void JsonDocumentTest::MembersAndTypes() {
  JsonDocument document;
  QVERIFY(document.Parse(
      uR"({"n":null,"b":false,"d":2,"o":{"y":1,"x":2},"a":[],"s":"12.5 ","t":"x"})"_s, 0));
  // The type numbers are fixed by this list. A missing path and a null member both give 0, so
  // TypeOf alone can't tell them apart.
  const QList<int> types = {0, 1, 2, 4, 5, 6, 0};
  const QStringList paths = {"n", "b", "d", "o", "a", "s", "missing"};
  for (qsizetype i = 0; i < paths.size(); ++i)
    QCOMPARE(static_cast<int>(document.TypeOf(paths[i])), types[i]);
  QCOMPARE(document.MemberNames(QStringLiteral("o")), QStringList({"y", "x"}));
  QCOMPARE(document.MemberNames(QStringLiteral("a")), QStringList());
  QCOMPARE(document.EvaluateNumber(QStringLiteral("d")), 2.0);
  // Text is read as a number even with a blank behind it. Text that is no number, and objects,
  // give 0.
  QCOMPARE(document.EvaluateNumber(QStringLiteral("s")), 12.5);
  QCOMPARE(document.EvaluateNumber(QStringLiteral("t")), 0.0);
  QCOMPARE(document.EvaluateNumber(QStringLiteral("o")), 0.0);
  // NaN can be stored and shows in the plain text, but the JSON form writes null, so it does not
  // survive saving and reading back.
  QVERIFY(document.SetNumber(QStringLiteral("nan"), std::nan("")));
  QCOMPARE(document.GetText(QStringLiteral("nan"), false), QStringLiteral("NaN"));
  QCOMPARE(document.GetText(QStringLiteral("nan"), true), QStringLiteral("null"));
}

void JsonDocumentTest::LeafValuesKeepSeparatorText() {
  // The bracketed date is ordinary content. A list of values that was joined and split on such a
  // text would cut the member a in two.
  const QString separator = QStringLiteral("[2020年7月20日20时0分0秒]");
  JsonDocument document;
  QVERIFY(document.Parse(
      uR"({"a":"x)"_s + separator + uR"(y","n":1,"o":{"b":true,"l":[2,"z"]},"z":null})"_s, 0));
  // Without descending, only the direct plain values are listed. The object and the null member
  // are left out.
  QCOMPARE(document.LeafValues(QString(), false),
           QStringList({QStringLiteral("x") + separator + QStringLiteral("y"), "1"}));
  // Descending visits nested objects and arrays in member order, and null is left out here too.
  QCOMPARE(
      document.LeafValues(QString(), true),
      QStringList({QStringLiteral("x") + separator + QStringLiteral("y"), "1", "true", "2", "z"}));
  QCOMPARE(document.LeafValues(QStringLiteral("o.l"), false), QStringList({"2", "z"}));
  // A path that names a plain value gives an empty list, not a list with that one value.
  QCOMPARE(document.LeafValues(QStringLiteral("n"), true), QStringList());
}

void JsonDocumentTest::DocumentsFromPaths() {
  const QString text = uR"({"o":{"x":1},"l":[{"y":2},"{\"w\":3}"],"s":"plain"})"_s;
  JsonDocument document;
  QVERIFY(document.Parse(text, 0));
  JsonDocument part = document.GetDocument(QStringLiteral("o"));
  QCOMPARE(part.ToText(), uR"({"x":1})"_s);
  // The part is a copy of its own, unlike the result of Copy, so changing it must not reach the
  // document it came from.
  part.SetValue(QStringLiteral("x"), QStringLiteral("changed"), false);
  QCOMPARE(document.GetText(QStringLiteral("o.x"), false), QStringLiteral("1"));  // independent
  QCOMPARE(document.ArrayGetDocument(0, QStringLiteral("l")).ToText(), uR"({"y":2})"_s);
  // Mode 0: an element that is a string of JSON is read once more.
  QCOMPARE(document.ArrayGetDocument(1, QStringLiteral("l")).ToText(), uR"({"w":3})"_s);
  // The text plain is not JSON, so reading it in mode 0 fails and the result is a null document. A
  // missing path gives the same, so the caller can't tell the two apart.
  QCOMPARE(document.GetDocument(QStringLiteral("s")).ToText(), QStringLiteral("null"));
  QCOMPARE(document.GetDocument(QStringLiteral("missing")).ToText(), QStringLiteral("null"));
}

void JsonDocumentTest::CopySharesUntilParse() {
  JsonDocument document;
  JsonDocument copy = document.Copy();
  // Copy gives a second handle on the same content: a change through either one shows in the
  // other, and Clear empties both.
  QVERIFY(copy.SetValue(QStringLiteral("a"), QStringLiteral("1"), false));
  QCOMPARE(document.ToText(), uR"({"a":"1"})"_s);
  QVERIFY(document.Clear());
  QCOMPARE(copy.ToText(), QStringLiteral("{}"));
  // Parse gives this handle new content and ends the sharing. The copy keeps what both had before,
  // the empty object.
  QVERIFY(document.Parse(uR"({"b":2})"_s, 0));
  QCOMPARE(copy.ToText(), QStringLiteral("{}"));

  JsonDocument moved = std::move(document);
  QCOMPARE(moved.ToText(), uR"({"b":2})"_s);
  // A document that was moved from must stay usable and behave like a new, empty one.
  QCOMPARE(document.ToText(), QStringLiteral("{}"));  // NOLINT(bugprone-use-after-move)
}

QTEST_MAIN(JsonDocumentTest)
#include "json_document_test.moc"
