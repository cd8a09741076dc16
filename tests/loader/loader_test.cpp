#include "loader/loader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/context_area.h"
#include "common/packed.h"
#include "recman/btrv_routine.h"
#include "suite/layouts/movement_record.h"
#include "suite/routine_table.h"
#include "suite/temp_root.h"

namespace coopmod::loader {

namespace layouts = suite::layouts;
using suite::add_record_routines;
namespace {

// A valid product, then the records of one more routine (given as JSON text).
std::string with_product(const std::string& routine_and_records) {
    return R"({"OAHOA01": [{"cooperative": "0001", "product_code": "101001", "interest_rate": "1.5"}], )" +
           routine_and_records + "}";
}

const std::string kMember =
    R"({"cooperative": "0001", "member_number": "00000012", "name_cooperative": "0001",
        "name": "PEÑA ROSA", "document_cooperative": "0001", "document_type": "01",
        "document_number": "40123456", "inactive_flag": "N"})";

class Loader : public ::testing::Test {
  protected:
    void SetUp() override {
        rt_ = std::make_unique<runtime::Runtime>(runtime::PathMapper{root_.path()});
        recman::add_record_manager(*rt_);
        add_record_routines(*rt_);
    }

    // One call of a record routine; returns the status.
    std::string call(const std::string& routine, const char* operation, std::string& record,
                     const char* key_number = "0000", std::size_t key_areas = 0,
                     std::size_t key_area_length = 0) {
        std::string op = operation, status = "       ", key = key_number, mode = "000";
        std::vector<std::string> areas(key_areas, std::string(key_area_length, ' '));
        std::vector<runtime::Arg> args{ctx_.bytes(), op, record};
        for (auto& a : areas)
            args.emplace_back(a.data(), a.size());
        args.insert(args.end(), {runtime::Arg{status}, runtime::Arg{key}, runtime::Arg{mode}});
        rt_->call(routine, args);
        return status;
    }
    // The statuses of a walk over a routine from its first record: true when it holds any.
    bool holds_records(const std::string& routine, std::size_t length, std::size_t key_areas = 0,
                       std::size_t key_area_length = 0) {
        std::string record(length, '\0');
        return call(routine, "00009", record, "0000", key_areas, key_area_length) == "0000000";
    }

    suite::testing::TempRoot root_;
    std::unique_ptr<runtime::Runtime> rt_;
    common::ContextBuffer ctx_;
};

// A file the loader must refuse, and what the refusal names.
struct BadInput {
    const char* what;
    std::string json;
    std::vector<std::string> named;
};

class LoaderRefuses : public Loader, public ::testing::WithParamInterface<BadInput> {};

TEST_P(LoaderRefuses, NamingTheRecordAndFieldAndLoadingNothing) {
    const BadInput c = GetParam();
    const LoadResult r = load_records(*rt_, c.json);
    EXPECT_FALSE(r.ok);
    for (const std::string& part : c.named)
        EXPECT_NE(r.error.find(part), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("nothing was loaded"), std::string::npos) << r.error;
    EXPECT_FALSE(holds_records("OAHOA01", 2155, 1, 10)) << "the valid product was kept";
    EXPECT_FALSE(holds_records("OCLIA01", 894, 12, 132));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, LoaderRefuses,
    ::testing::Values(
        BadInput{
            "unknown routine", with_product(R"("OXXXA01": [])"), {"unknown routine \"OXXXA01\""}},
        BadInput{"unknown field",
                 with_product(R"("OCLIA01": [)" + kMember +
                              R"(, {"cooperative": "0001", "nmae": "X"}])"),
                 {"OCLIA01 record 2", "unknown field \"nmae\""}},
        BadInput{"too wide",
                 with_product(R"("OCLIA01": [{"name": "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEF"}])"),
                 {"OCLIA01 record 1", "field \"name\"", "wider than its 35"}},
        BadInput{"not a digit",
                 with_product(R"("OCLIA01": [{"member_number": "0000012A"}])"),
                 {"OCLIA01 record 1", "field \"member_number\"", "digits only"}},
        BadInput{"more decimals",
                 with_product(R"("OCLIA01": [)" + kMember +
                              R"(], "OAPOA02": [{"member_number": "12", "balance": 1.234}])"),
                 {"OAPOA02 record 1", "field \"balance\"", "more decimals than its 2"}},
        BadInput{
            "duplicate key",
            with_product(R"("OCLIA01": [)" + kMember + ", " + kMember + "]"),
            {"OCLIA01 record 2", "duplicate key 0 (member_code)", "the same as OCLIA01 record 1"}},
        BadInput{"outside the code page",
                 with_product(R"("OCLIA01": [{"name": "ŁUKASZ"}])"),
                 {"OCLIA01 record 1", "field \"name\"", "Windows-1252"}},
        BadInput{"not a date",
                 with_product(R"("OCLIA01": [{"admission_date": "20230229"}])"),
                 {"field \"admission_date\"", "calendar date"}},
        BadInput{"a key given whole",
                 with_product(R"("OCLIA01": [{"member_code": "000100000012"}])"),
                 {"field \"member_code\"", "made of other fields"}},
        BadInput{"neither string nor number",
                 with_product(R"("OCLIA01": [{"name": true}])"),
                 {"field \"name\"", "a string or a number"}},
        BadInput{"a name repeated",
                 with_product(R"("OCLIA01": [{"name": "A", "name": "B"}])"),
                 {"\"name\" is repeated"}},
        BadInput{"not JSON", "{\"OAHOA01\": [", {"not a JSON file"}},
        BadInput{"a name repeated in a record",
                 with_product(R"("OCLIA01": [)" + kMember + R"(, {"name": "A", "name": "B"}])"),
                 {"\"name\" is repeated in one object in OCLIA01 record 2"}},
        BadInput{"a NUL byte after the document",
                 with_product(R"("OCLIA01": [)" + kMember + "]") + std::string("\0garbage", 8),
                 {"a NUL byte", "line 3, column "}},
        BadInput{"a NUL byte inside a string",
                 with_product(R"("OCLIA01": [{"name": "A)" + std::string("\0", 1) + R"(B"}])"),
                 {"line 1, column ", "a NUL byte"}},
        BadInput{"arrays nested too deep",
                 with_product(R"("OCLIA01": )" + std::string(500000, '[')),
                 {"line 1, column ", "arrays and objects nested deeper than 64 levels"}},
        BadInput{"objects nested too deep",
                 with_product([] {
                     std::string s = R"("OCLIA01": )";
                     for (int i = 0; i < 200000; ++i)
                         s += R"({"a": )";
                     return s;
                 }()),
                 {"nested deeper than 64 levels"}},
        BadInput{"control characters in a name",
                 with_product(R"("OCLIA01": [{"\u0007x\u001b[31m\u009b": "A"}])"),
                 {R"(unknown field "\x07x\x1B[31m\xC2\x9B")"}},
        BadInput{"a value in another encoding",
                 with_product(R"("OCLIA01": [{"member_number": "PE\u00d1A"}])"),
                 {R"("PE\xD1A" is not made of digits only)"}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST_F(Loader, ARefusalShowsNoControlCharacterOfTheInput) {
    const LoadResult r = load_records(*rt_, "{\"OC\u0007LIA\u001b01\": [] \x01}");
    EXPECT_FALSE(r.ok);
    for (const char c : r.error)
        EXPECT_FALSE((c >= 0 && c < 0x20) || c == 0x7F) << r.error;
}

// An object of `names` distinct field names, the last one repeating the first when asked.
std::string record_of_names(std::size_t names, bool repeat_first) {
    std::string s = R"({"OCLIA01": [{)";
    for (std::size_t i = 0; i < names; ++i)
        s += "\"f" + std::to_string(i) + "\": \"1\", ";
    s += repeat_first ? R"("f0": "1"}]})" : R"("last": "1"}]})";
    return s;
}

TEST_F(Loader, AnObjectOfManyNamesIsCheckedInOnePass) {
    constexpr std::size_t kNames = 400000;
    const LoadResult repeated = load_records(*rt_, record_of_names(kNames, true));
    EXPECT_FALSE(repeated.ok);
    EXPECT_NE(repeated.error.find("\"f0\" is repeated in one object in OCLIA01 record 1"),
              std::string::npos)
        << repeated.error;
    const LoadResult unknown = load_records(*rt_, record_of_names(kNames, false));
    EXPECT_FALSE(unknown.ok);
    EXPECT_NE(unknown.error.find("unknown field \"f0\""), std::string::npos) << unknown.error;
}

TEST_F(Loader, AKeyTheInstallationHoldsIsRefusedAndTheOtherRoutinesStayUnloaded) {
    ASSERT_TRUE(load_records(*rt_, R"({"OCLIA01": [)" + kMember + "]}").ok);
    std::string other_member = kMember;
    other_member.replace(other_member.find("PEÑA ROSA"), 9, "PEÑA LUIS");
    const LoadResult r = load_records(*rt_, with_product(R"("OCLIA01": [)" + other_member + "]"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(
        r.error.find(
            "OCLIA01 record 1: duplicate key 0 (member_code) \"000100000012\", already in the "
            "installation with other contents"),
        std::string::npos)
        << r.error;
    EXPECT_FALSE(holds_records("OAHOA01", 2155, 1, 10));
    std::string record(894, ' ');
    record.replace(0, 12, "000100000012");
    EXPECT_EQ(call("OCLIA01", "00005", record, "0000", 12, 132), "0000000");
}

TEST_F(Loader, RecordsTheInstallationHoldsAsTheyAreCountAsLoadedAndAreNotAddedTwice) {
    // The movements' keys admit duplicates: the same movement given twice is two movements.
    const std::string movement =
        R"({"credit_key": "0001000000120200012024000100", "movement_date": "20251010",
            "movement_type": "08", "due_date": "20251001", "component_0": "10.00"})";
    const std::string first = R"({"OCLIA01": [)" + kMember + R"(], "OCREA58": [)" + movement + "]}";
    ASSERT_TRUE(load_records(*rt_, first).ok);
    const std::string again = with_product(R"("OCLIA01": [)" + kMember + R"(], "OCREA58": [)" +
                                           movement + ", " + movement + "]");
    const LoadResult r = load_records(*rt_, again);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.loaded, (std::vector<LoadedRoutine>{
                            {"OAHOA01", 1, 0}, {"OCLIA01", 1, 1}, {"OCREA58", 2, 1}}));
    const LoadResult third = load_records(*rt_, again);
    ASSERT_TRUE(third.ok) << third.error;
    EXPECT_EQ(third.loaded, (std::vector<LoadedRoutine>{
                                {"OAHOA01", 1, 1}, {"OCLIA01", 1, 1}, {"OCREA58", 2, 2}}));
    // Two movements of the instalment, not three.
    std::string m(267, ' ');
    std::string area7(83, '0');
    area7.replace(0, 36, "000100000012020001202400010020251001");
    std::vector<std::string> areas;
    for (const std::size_t length : layouts::movement_record::kRoutineKeyAreas)
        areas.emplace_back(length, ' ');
    areas[6] = area7;
    std::size_t count = 0;
    std::string op = "00009", status = "       ", key = "0008", mode = "000";
    for (;;) {
        std::vector<runtime::Arg> args{ctx_.bytes(), op, m};
        for (std::size_t a = 0; a < 8; ++a)
            args.emplace_back(areas[a]);
        args.insert(args.end(), {runtime::Arg{status}, runtime::Arg{key}, runtime::Arg{mode}});
        rt_->call("OCREA58", args);
        if (status != "0000000" || m.substr(0, 28) != "0001000000120200012024000100")
            break;
        ++count;
        op = "00006";
    }
    EXPECT_EQ(count, 2u);
}

TEST_F(Loader, AGoodFileReadsBackThroughTheRoutines) {
    const LoadResult r = load_records(*rt_, R"({"OCLIA01": [)" + kMember + R"(],
        "OAPOA02": [
          {"cooperative": "0001", "member_number": "00000012", "account_part": "002",
           "last_movement_date": "20240101", "balance": "-0.00"},
          {"cooperative": "0001", "member_number": 12, "account_part": "001",
           "last_movement_date": "20251105", "balance": 1520.75}]})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.loaded, (std::vector<LoadedRoutine>{{"OCLIA01", 1, 0}, {"OAPOA02", 2, 0}}));

    // The member by its code and by its first document; the name in Windows-1252.
    std::string m(894, ' ');
    m.replace(0, 12, "000100000012");
    ASSERT_EQ(call("OCLIA01", "00005", m, "0000", 12, 132), "0000000");
    EXPECT_EQ(m.substr(16, 35),
              "PE\xD1"
              "A ROSA" +
                  std::string(26, ' '));
    EXPECT_EQ(m.substr(323, 8), "00000000");  // a date left out is a zero date
    std::string by_document(894, ' ');
    by_document.replace(392, 24,
                        "000101"
                        "40123456" +
                            std::string(10, ' '));
    ASSERT_EQ(call("OCLIA01", "00005", by_document, "0004", 12, 132), "0000000");
    EXPECT_EQ(by_document, m);

    // The accounts in key order, amounts packed with their signs.
    std::string a(76, ' ');
    a.replace(0, 15, "000100000012000");
    ASSERT_EQ(call("OAPOA02", "00009", a), "0000000");
    EXPECT_EQ(a.substr(12, 3), "001");
    EXPECT_EQ(common::packed::read(common::ConstField{a.data() + 39, 8}), 152075);
    ASSERT_EQ(call("OAPOA02", "00006", a), "0000000");
    EXPECT_EQ(a.substr(12, 3), "002");
    EXPECT_EQ(a.substr(31, 8), "20240101");
    EXPECT_EQ(static_cast<unsigned char>(a[46]) & 0x0F, 0x0D);  // minus zero
    EXPECT_EQ(call("OAPOA02", "00006", a), "0000009");
}

TEST_F(Loader, AWithdrawalMarkerThatIsNoDateIsKept) {
    // The roster lists only members whose marker is "00000000"; the suite keeps other values
    // there too, and they must be loadable to leave a member out.
    const LoadResult r = load_records(*rt_, R"({"OCLIA01": [{"cooperative": "0001",
        "member_number": "00000012", "withdrawal_date": "99999999"}]})");
    ASSERT_TRUE(r.ok) << r.error;
    std::string m(894, ' ');
    m.replace(0, 12, "000100000012");
    ASSERT_EQ(call("OCLIA01", "00005", m, "0000", 12, 132), "0000000");
    EXPECT_EQ(m.substr(384, 8), "99999999");
}

TEST_F(Loader, AFileThatCannotBeReadIsSaidSo) {
    const LoadResult r = load_file(*rt_, root_.path() / "missing.json");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace coopmod::loader
