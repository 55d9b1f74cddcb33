/*
 * Checks how records turn into JSON and back. A record lists its members once in Fields, and the
 * same visitor calls serve both writing and reading, so the order of those calls is the order of
 * the keys. Bag has one member of each supported kind and carries most tests; smaller records
 * cover optional fields and unknown keys. Strict reading must either apply a text completely or
 * leave the record untouched, while lenient reading skips single bad values with a warning.
 */
#include "engine/base/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/record_json.h"

namespace lh {
namespace {

// Enumerations are written as numbers. The gap before 7 is deliberate, and 200 in the next type
// fits an unsigned byte but not a signed one.
enum class Kind : int32_t { A = 0, B = 1, C = 7 };
enum class Small : uint8_t { Zero = 0, Big = 200 };

// The default name is not empty, so a freshly made element ("item") can be told from one whose
// name was read as "".
struct Item {
    int Id = 0;
    std::string Name = "item";
    void Fields(RecordVisitor& v) {
        v.Field("Id", Id);
        v.Field("Name", Name);
    }
};

struct BaseBag {
    bool Base = true;
    void Fields(RecordVisitor& v) { v.Field("Base", Base); }
};

struct Bag : BaseBag {
    Kind K = Kind::A;
    Small S = Small::Zero;
    float F = 0.7f;
    double D = 0.25;
    bool B = false;
    int I = -1;
    int64_t Ticks = 0;
    uint8_t Byte = 0;
    std::string Text;
    Vec3 Pos;
    Item One;
    std::vector<Item> Items;
    std::vector<int> Nums;
    std::vector<float> Floats;
    std::vector<std::string> Tags;
    std::vector<Kind> Kinds;
    std::vector<std::shared_ptr<Item>> Shared;
    // Not passed to the visitor below, so it is neither written nor read and stays at 5.
    int NotPersisted = 5;
    void Fields(RecordVisitor& v) {
        // Called first so that the base's key comes first in the text; without this call the
        // base's members would not be stored.
        BaseBag::Fields(v);
        v.Field("K", K);
        v.Field("S", S);
        v.Field("F", F);
        v.Field("D", D);
        v.Field("B", B);
        v.Field("I", I);
        v.Field("Ticks", Ticks);
        v.Field("Byte", Byte);
        v.Field("Text", Text);
        v.Field("Pos", Pos);
        v.Field("One", One);
        v.Field("Items", Items);
        v.Field("Nums", Nums);
        v.Field("Floats", Floats);
        v.Field("Tags", Tags);
        v.Field("Kinds", Kinds);
        v.Field("Shared", Shared);
    }
};

// A record that writes a field only when it has something to say.
struct Optional {
    int Always = 1;
    std::string Note;
    void Fields(RecordVisitor& v) {
        v.Field("Always", Always);
        // While reading, Note is still empty, so the test on its content alone would never offer
        // the field and a stored note would be lost. The question about direction prevents that.
        if (v.Reading() || !Note.empty()) v.Field("Note", Note);
    }
};

// Each persisted field differs from its default, so a field that is skipped in either direction
// shows up. The values sit at awkward places: the smallest int, a full byte, an empty string
// inside a list, a control character and text outside ASCII.
Bag FullBag() {
    Bag b;
    b.Base = false;
    b.K = Kind::C;
    b.S = Small::Big;
    b.F = -1.5f;
    b.D = 1e300;
    b.B = true;
    b.I = std::numeric_limits<int>::min();
    b.Ticks = 638400000000000000;
    b.Byte = 255;
    b.Text = "quote \" slash \\ newline \n tab \t bell \x07 and ünïcödé ♠";
    b.Pos = {1.25f, -2.5f, 0.1f};
    b.One = {3, "three"};
    b.Items = {{1, "a"}, {2, ""}};
    b.Nums = {1, -2, 3};
    b.Floats = {0.1f, 1e-7f};
    b.Tags = {"x", "", "z"};
    b.Kinds = {Kind::B, Kind::C};
    b.Shared = {std::make_shared<Item>(Item{9, "nine"})};
    return b;
}

TEST(Record, RoundTripKeepsEveryFieldKind) {
    Bag original = FullBag();
    std::string text = ToJson(original);
    Bag back;
    JsonResult r = FromJson(text, back);
    ASSERT_TRUE(r.ok) << r.error;
    // Equal texts cover the persisted fields at once, but a field missing from both texts would go
    // unnoticed, hence the direct comparisons with the original that follow.
    EXPECT_EQ(ToJson(back), text);
    EXPECT_EQ(back.Text, original.Text);
    EXPECT_EQ(back.Ticks, original.Ticks);
    EXPECT_EQ(back.I, original.I);
    EXPECT_EQ(back.S, Small::Big);
    EXPECT_EQ(back.Pos, original.Pos);
    ASSERT_EQ(back.Shared.size(), 1u);
    EXPECT_EQ(back.Shared[0]->Name, "nine");
    EXPECT_NE(back.Shared[0], original.Shared[0]);  // read lists are fresh records
    EXPECT_EQ(back.NotPersisted, 5);
}

TEST(Record, WritesKeysInDeclarationOrderBaseFirst) {
    Bag b;
    // The exact text pins the format: no spaces, enumerations as numbers, a vector as an object
    // with x, y and z, and empty lists written out instead of omitted.
    EXPECT_EQ(ToJson(b),
              "{\"Base\":true,\"K\":0,\"S\":0,\"F\":0.7,\"D\":0.25,\"B\":false,\"I\":-1,\"Ticks\":0,\"Byte\":0,"
              "\"Text\":\"\",\"Pos\":{\"x\":0,\"y\":0,\"z\":0},\"One\":{\"Id\":0,\"Name\":\"item\"},\"Items\":[],"
              "\"Nums\":[],\"Floats\":[],\"Tags\":[],\"Kinds\":[],\"Shared\":[]}");
}

TEST(Record, FloatsAreWrittenShortAndReadBackIdentical) {
    struct Case {
        float value;
        const char* text;
    };
    // Each text is the shortest that reads back to the same float. The table includes negative
    // zero, the largest float and the smallest denormal.
    const Case cases[] = {{0.7f, "0.7"}, {0.1f, "0.1"}, {1e-7f, "1e-07"}, {123456.78f, "123456.78"},
                          {-0.0f, "-0"}, {3.0f, "3"},   {std::numeric_limits<float>::max(), "3.4028235e+38"},
                          {std::numeric_limits<float>::denorm_min(), "1e-45"}};
    for (const Case& c : cases) {
        Bag b;
        b.F = c.value;
        std::string text = ToJson(b);
        // The comma belongs to the search: without it, "0.1" would also match a longer number such
        // as 0.12. It is there because D follows F.
        EXPECT_NE(text.find(std::string("\"F\":") + c.text + ","), std::string::npos) << text;
        Bag back;
        // The default of F is 0.7, which equals the first case, so another start value is needed
        // to prove that the field was read.
        back.F = 42;
        ASSERT_TRUE(FromJson(text, back).ok);
        // Compared byte by byte because == treats -0 and 0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back.F, &c.value, sizeof(float)), 0) << c.text;
    }
}

TEST(Record, NonFiniteNumbersAreWrittenAsZeroWithAnError) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCaptured();
    Bag b;
    // JSON has no notation for NaN or infinity, so each of the three values becomes 0 and logs one
    // error with its dotted path.
    b.F = std::numeric_limits<float>::quiet_NaN();
    b.Pos.y = std::numeric_limits<float>::infinity();
    b.D = -std::numeric_limits<double>::infinity();
    std::string text = ToJson(b);
    EXPECT_NE(text.find("\"F\":0,"), std::string::npos);
    EXPECT_NE(text.find("\"D\":0,"), std::string::npos);
    EXPECT_NE(text.find("\"y\":0,"), std::string::npos);
    EXPECT_EQ(Debug::ErrorCount(), 3);
    EXPECT_TRUE(Debug::HasLine("'Pos.y' is not a finite number", LogLevel::Error));
    Debug::SetEchoToStderr(true);
}

TEST(Record, ReadingKeepsAbsentKeysIgnoresUnknownAndReplacesLists) {
    Bag b = FullBag();
    std::string before = ToJson(b);
    // "Unknown" has lists and objects inside, which must be passed over as a whole for "I" behind
    // it to be found.
    JsonResult r = FromJson(
        R"({"Unknown":{"deep":[1,2,{"x":null}]},"I":12,"Nums":[7],"Items":[{"Id":5}],"One":{"Name":"renamed"},)"
        R"("Pos":{"z":9},"Tags":[],"Extra":true})",
        b);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(b.I, 12);
    EXPECT_EQ(b.Nums, std::vector<int>{7});
    // The list element starts from its defaults, not from the old first element.
    ASSERT_EQ(b.Items.size(), 1u);
    EXPECT_EQ(b.Items[0].Id, 5);
    EXPECT_EQ(b.Items[0].Name, "item");
    // A nested record is applied onto, not replaced.
    EXPECT_EQ(b.One.Id, 3);
    EXPECT_EQ(b.One.Name, "renamed");
    EXPECT_EQ(b.Pos, Vec3(1.25f, -2.5f, 9));
    EXPECT_TRUE(b.Tags.empty());
    // Everything else as before.
    Bag expected = FullBag();
    // The six changes made by the text are repeated by hand on a full record, so a field altered
    // by mistake makes the two texts differ.
    expected.I = 12;
    expected.Nums = {7};
    expected.Items = {{5, "item"}};
    expected.One.Name = "renamed";
    expected.Pos.z = 9;
    expected.Tags.clear();
    EXPECT_EQ(ToJson(b), ToJson(expected));
    EXPECT_NE(ToJson(b), before);
}

TEST(Record, KeysOutOfOrderAreFound) {
    Item it;
    // Fields are found by key, not by position: here the order is the reverse of the one in
    // Fields.
    ASSERT_TRUE(FromJson(R"({"Name":"n","Id":4})", it).ok);
    EXPECT_EQ(it.Id, 4);
    EXPECT_EQ(it.Name, "n");
}

TEST(Record, WholeNumbersFillIntegerFields) {
    struct Case {
        const char* text;
        int expected;
    };
    // What counts is the value, not its spelling: 3.0 and -2e1 are whole and are accepted.
    // 2147483647 is the largest int.
    const Case cases[] = {{R"({"I":3.0})", 3}, {R"({"I":-2e1})", -20}, {R"({"I":2147483647})", 2147483647},
                          {R"({"I":-0})", 0}};
    for (const Case& c : cases) {
        Bag b;
        JsonResult r = FromJson(c.text, b);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        EXPECT_EQ(b.I, c.expected) << c.text;
    }
}

TEST(Record, BadTextOrWrongKindLeavesRecordExactlyAsItWas) {
    struct Case {
        const char* text;
        const char* errorPart;
        size_t line, column;
    };
    // Line and column start at 1 and point at the offending value: in {"I":3.5} the 3 is the sixth
    // character. In the second-line case the number ends after 0, since JSON allows no leading
    // zero, and the 1 in column 9 is the surprise. Columns count characters, not bytes: in the
    // last case é takes two bytes, yet the 1 behind it is at column 19, not 20.
    const Case cases[] = {
        {"", "empty text", 1, 1},
        {"{\"I\":1,", "expected a key", 1, 8},
        {"{\"I\":1}x", "unexpected text after", 1, 8},
        {"{\"I\":1,}", "expected a key", 1, 8},
        {"{\n  \"I\": 01}", "expected ',' or '}'", 2, 9},
        {"{\"Text\":\"abc}", "unterminated string", 1, 9},
        {"{\"Text\":\"\\ud800\"}", "unpaired surrogate", 1, 10},
        {"{\"I\":1e999}", "out of range", 1, 6},
        {"[1,2]", "expected an object", 1, 1},
        {"{\"I\":3.5}", "'I' expects an integer, got a fraction", 1, 6},
        {"{\"I\":\"3\"}", "'I' expects an integer, got a string", 1, 6},
        {"{\"I\":4294967296}", "'I' is out of range", 1, 6},
        {"{\"Byte\":-1}", "'Byte' is out of range", 1, 9},
        {"{\"S\":300}", "'S' is out of range", 1, 6},
        {"{\"Ticks\":9223372036854775808}", "'Ticks' is out of range", 1, 10},
        {"{\"F\":1e39}", "'F' is out of range for a float", 1, 6},
        {"{\"Text\":5}", "'Text' expects a string, got a number", 1, 9},
        {"{\"B\":1}", "'B' expects a boolean", 1, 6},
        {"{\"F\":null}", "'F' expects a number, got null", 1, 6},
        {"{\"Pos\":[1,2,3]}", "'Pos' expects an object", 1, 8},
        {"{\"Pos\":{\"x\":\"1\"}}", "'Pos.x' expects a number", 1, 13},
        {"{\"One\":3}", "'One' expects an object", 1, 8},
        {"{\"Nums\":{}}", "'Nums' expects a list", 1, 9},
        {"{\"Nums\":[1,true]}", "'Nums[1]' expects an integer, got a boolean", 1, 12},
        {"{\"I\":5,\"Items\":[{\"Id\":1},{\"Id\":\"x\"}]}", "'Items[1].Id' expects an integer", 1, 32},
        {"{\"Items\":[{},7]}", "'Items[1]' expects an object", 1, 14},
        {"{\"Shared\":[{\"Name\":false}]}", "'Shared[0].Name' expects a string", 1, 20},
        {"{\"Tags\":[\"ok\",\"\xc3\xa9\",1]}", "'Tags[2]' expects a string", 1, 19},
    };
    Debug::ClearCaptured();
    for (const Case& c : cases) {
        Bag b = FullBag();
        // A second owner of the old element makes it possible to check afterwards that the list
        // still holds the same object and that it was not edited in place.
        std::shared_ptr<Item> shared = b.Shared[0];
        std::string before = ToJson(b);
        JsonResult r = FromJson(c.text, b);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.text << " -> " << r.error;
        EXPECT_EQ(r.line, c.line) << c.text << " -> " << r.error;
        EXPECT_EQ(r.column, c.column) << c.text << " -> " << r.error;
        // Some texts have a good value before the bad one, such as "I":5 ahead of the broken Items
        // list; that value must not remain in the record either.
        EXPECT_EQ(ToJson(b), before) << c.text;
        EXPECT_EQ(b.Shared[0], shared) << c.text;
        EXPECT_EQ(shared->Name, "nine") << c.text;
    }
    // Callers decide what to log.
    EXPECT_EQ(Debug::ErrorCount(), 0);
}

// Field by field: a value that converts without loss is taken, any other keeps
// the field, a bad list element is left out; each one warning, the rest read.
TEST(Record, LenientReadingKeepsTheFieldsThatAreFine) {
    struct Case {
        const char* text;
        const char* warning;  // "" when the value is taken
        const char* expected; // the record afterwards, as JSON of the fields checked
    };
    // 1 and 0.0 convert to a boolean without loss and are taken, although strict reading refuses
    // 1; 2 does not convert. A bad member of a nested object costs just that member, and a bad
    // list element just that element.
    const Case cases[] = {
        {R"({"B":1,"I":7})", "", R"(true,7)"},
        {R"({"B":0.0,"I":7})", "", R"(false,7)"},
        {R"({"B":2,"I":7})", "'B' expects a boolean, got a number; kept as it was", R"(false,7)"},
        {R"({"I":2.5,"B":true})", "'I' expects an integer, got a fraction; kept as it was", R"(true,-1)"},
        {R"({"I":3000000000,"B":true})", "'I' is out of range; kept as it was", R"(true,-1)"},
        {R"({"I":3.0,"B":true})", "", R"(true,3)"},
        {R"({"Text":null,"I":7})", "'Text' expects a string, got null; kept as it was", R"(false,7)"},
        {R"({"F":"0.5","I":7})", "'F' expects a number, got a string; kept as it was", R"(false,7)"},
        {R"({"F":1e300,"I":7})", "'F' is out of range for a float; kept as it was", R"(false,7)"},
        {R"({"One":5,"I":7})", "'One' expects an object, got a number; kept as it was", R"(false,7)"},
        {R"({"Nums":[1,"x",3],"I":7})", "'Nums[1]' expects an integer, got a string; left out of the list",
         R"(false,7)"},
        {R"({"Shared":[null,{"Id":4}],"I":7})", "'Shared[0]' expects an object, got null; left out of the list",
         R"(false,7)"},
        {R"({"Pos":{"x":"1","y":2},"I":7})", "'Pos.x' expects a number, got a string; kept as it was",
         R"(false,7)"},
    };
    for (const Case& c : cases) {
        Bag b;
        JsonResult r = FromJson(c.text, b, JsonRead::Lenient);
        ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
        if (*c.warning) {
            ASSERT_EQ(r.warnings.size(), 1u) << c.text;
            EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos) << c.text << " -> " << r.warnings[0];
            // rfind with position 0 can match only at the start, so this checks the prefix.
            EXPECT_EQ(r.warnings[0].rfind("line 1, column ", 0), 0u) << r.warnings[0];
        } else {
            EXPECT_TRUE(r.warnings.empty()) << c.text << " -> " << r.warnings[0];
        }
        // The good field beside the bad one must have arrived, which shows that reading went on
        // after the warning.
        EXPECT_EQ(std::string(b.B ? "true" : "false") + "," + std::to_string(b.I), c.expected) << c.text;
    }
    Bag b;
    ASSERT_TRUE(FromJson(R"({"Nums":[1,"x",3],"Shared":[null,{"Id":4}],"Pos":{"x":"1","y":2}})", b,
                         JsonRead::Lenient));
    // The elements after the dropped one move up, so positions in the record may differ from those
    // in the text.
    EXPECT_EQ(b.Nums, (std::vector<int>{1, 3}));
    ASSERT_EQ(b.Shared.size(), 1u);
    EXPECT_EQ(b.Shared[0]->Id, 4);
    // x keeps its default 0 and y takes 2, so the vector is read member by member.
    EXPECT_EQ(b.Pos, Vec3(0, 2, 0));

    // A malformed text or a root of the wrong kind is still an error that changes nothing.
    for (const char* text : {R"({"I":5,)", "[1]", "null"}) {
        Bag full = FullBag();
        std::string before = ToJson(full);
        EXPECT_FALSE(FromJson(text, full, JsonRead::Lenient).ok) << text;
        EXPECT_EQ(ToJson(full), before) << text;
    }
}

struct Kept {
    int Id = 0;
    Item One;
    JsonExtras Extras;
    void Fields(RecordVisitor& v) {
        v.Field("Id", Id);
        v.Field("One", One);
        // Handing over this member is what makes a record keep unknown keys; Item does not do so.
        v.Extras(Extras);
    }
};

TEST(Record, UnknownKeysAreKeptAndWrittenBack) {
    // The string holds a closing bracket and an escaped quote, so finding the end of the unknown
    // value by counting brackets alone would stop too early. "Id" occurs twice, and the first one
    // counts.
    const char* text = R"({"New":{"a":[1,"x]\"",{}]},"Id":3,"Later":-2.5e3,"One":{"Id":1},"Id":9,"Flag":null})";
    Kept k;
    ASSERT_TRUE(FromJson(text, k).ok);
    EXPECT_EQ(k.Id, 3);
    // Own keys first, then the unknown ones in file order; a repeated own key is not kept.
    EXPECT_EQ(ToJson(k), R"({"Id":3,"One":{"Id":1,"Name":"item"},"New":{"a":[1,"x]\"",{}]},"Later":-2.5e3,)"
                         R"("Flag":null})");
    // The text writer repeats the kept value as it was spelled, -2.5e3, while the value tree
    // stores it as a number and prints -2500.0.
    EXPECT_EQ(ToJsonValue(k).dump(), R"({"Id":3,"One":{"Id":1,"Name":"item"},"New":{"a":[1,"x]\"",{}]},)"
                                     R"("Later":-2500.0,"Flag":null})");
    // Reading again replaces what was kept.
    ASSERT_TRUE(FromJson(R"({"Id":4})", k).ok);
    EXPECT_TRUE(k.Extras.empty());
}

TEST(Record, DeepNestingIsAnErrorNotACrash) {
    // 100,000 nested lists would exhaust the stack of a parser that recursed without a limit. The
    // depth is what gets reported, not that a list stands where Items expects an object.
    std::string deep = "{\"Items\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Bag b;
    JsonResult r = FromJson(deep, b);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("nesting too deep"), std::string::npos);
}

TEST(Record, StringsDecodeEscapesAndByteOrderMark) {
    Item it;
    JsonResult r = FromJson("\xEF\xBB\xBF{\"Name\":\"a\\u00e9\\ud83c\\udccf\\/\\\"\\n\"}", it);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(it.Name, "a\xC3\xA9\xF0\x9F\x83\x8F/\"\n");
}

TEST(Record, FieldsMayDependOnDirection) {
    Optional o;
    // An empty note leaves no key at all, not a key with empty text.
    EXPECT_EQ(ToJson(o), "{\"Always\":1}");
    o.Note = "hi";
    EXPECT_EQ(ToJson(o), "{\"Always\":1,\"Note\":\"hi\"}");
    Optional back;
    ASSERT_TRUE(FromJson(ToJson(o), back).ok);
    EXPECT_EQ(back.Note, "hi");
}

TEST(RecordJson, ValueMatchesTextAndAppliesWithTheSameRules) {
    Bag b = FullBag();
    nlohmann::ordered_json value = ToJsonValue(b);
    EXPECT_EQ(value.dump(), ToJson(b));
    // The tree holds the short decimal as well; the float widened to double would print as
    // 0.10000000149011612.
    EXPECT_EQ(value["Floats"][0].dump(), "0.1");

    Bag target;
    // The innermost braces make an object from a key and a value, and the pair around them makes a
    // list with that object as its one element.
    nlohmann::ordered_json patch = {{"I", 8}, {"Items", {{{"Name", "z"}}}}, {"Nope", 1}};
    ASSERT_TRUE(FromJsonValue(patch, target).ok);
    EXPECT_EQ(target.I, 8);
    ASSERT_EQ(target.Items.size(), 1u);
    EXPECT_EQ(target.Items[0].Id, 0);
    EXPECT_EQ(target.Items[0].Name, "z");

    std::string before = ToJson(target);
    JsonResult r = FromJsonValue(nlohmann::ordered_json{{"I", 8}, {"One", {{"Id", "x"}}}}, target);
    EXPECT_FALSE(r.ok);
    // A value tree has no lines or columns, so the message is the bare text and the place is given
    // by the path.
    EXPECT_EQ(r.error, "'One.Id' expects an integer, got a string");
    EXPECT_EQ(r.path, "One.Id");
    EXPECT_EQ(ToJson(target), before);
}

}  // namespace
}  // namespace lh
