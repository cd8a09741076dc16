#include "demo/demo_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "common/packed.h"
#include "suite/layouts/contribution_account_record.h"
#include "suite/layouts/member_record.h"
#include "suite/layouts/savings_account_record.h"
#include "suite/temp_root.h"

namespace coopmod::demo {

namespace layouts = suite::layouts;
namespace {

namespace member = layouts::member_record;
namespace account = layouts::savings_account_record;
namespace contribution = layouts::contribution_account_record;

using Records = std::vector<std::pair<std::string, std::string>>;

Records generated(std::size_t members, std::uint64_t seed) {
    Records out;
    generate_demo(DemoOptions{members, seed}, [&out](std::string_view routine, std::string_view r) {
        out.emplace_back(std::string(routine), std::string(r));
    });
    return out;
}

std::string field(const layouts::FieldSpec& f, const std::string& record) {
    return record.substr(f.offset, f.width);
}

TEST(DemoGenerator, TheSameSeedGivesTheSameRecordsAndAnotherSeedOthers) {
    const Records a = generated(200, 5);
    EXPECT_EQ(a, generated(200, 5));
    EXPECT_NE(a, generated(200, 6));
}

TEST(DemoGenerator, TheDataHoldsEveryCaseTheExportsTell) {
    std::map<std::string, int> seen;
    std::set<std::string> with_contributions;
    std::vector<std::string> member_numbers_by_name;
    std::map<std::string, std::string> name_of;
    for (const auto& [routine, r] : generated(400, 1)) {
        if (routine == "OCLIA01") {
            if (field(member::kCooperative, r) != "0001") {
                ++seen["member of another cooperative"];
                continue;
            }
            name_of[field(member::kName, r) + field(member::kMemberNumber, r)] =
                field(member::kMemberNumber, r);
            if (field(member::kWithdrawalDate, r) != "00000000")
                ++seen["withdrawn"];
            if (field(member::kInactiveFlag, r) != "N")
                ++seen["inactive"];
            if (field(member::kAdmissionDate, r) == "00000000")
                ++seen["no admission date"];
        } else if (routine == "OAHOA02") {
            const common::ConstField balance{r.data() + account::kBalance.offset,
                                             account::kBalance.width};
            const bool minus =
                (static_cast<unsigned char>(r[account::kBalance.end() - 1]) & 0x0F) == 0x0D;
            if (common::packed::read(balance) == 0)
                ++seen[minus ? "minus zero balance" : "zero balance"];
            if (common::packed::read(balance) < 0)
                ++seen["negative balance"];
            if (field(account::kExclusionMark, r) == "99999999")
                ++seen["excluded"];
            if (field(account::kProductType, r) == "201")
                ++seen["term deposit"];
            if (field(account::kProductType, r) == "301")
                ++seen["product without kind"];
            if (field(account::kDocumentType, r) == "06")
                ++seen["held by a second document"];
            if (field(account::kDocumentNumber, r)[0] == '9')
                ++seen["held by no member"];
            if (field(account::kLastMovementDate, r) == "00000000")
                ++seen["no movement date"];
        } else if (routine == "OAPOA02") {
            with_contributions.insert(field(contribution::kMemberCode, r));
            const common::ConstField balance{r.data() + contribution::kBalance.offset,
                                             contribution::kBalance.width};
            if (common::packed::read(balance) == 0)
                ++seen["zero contribution"];
        }
    }
    for (const char* c :
         {"member of another cooperative", "withdrawn", "inactive", "no admission date",
          "minus zero balance", "zero balance", "negative balance", "excluded", "term deposit",
          "product without kind", "held by a second document", "held by no member",
          "no movement date", "zero contribution"})
        EXPECT_GT(seen[c], 0) << c;
    EXPECT_LT(with_contributions.size(), 400u) << "some members have no contribution account";
    // Name order is not member-number order.
    std::vector<std::string> numbers;
    for (const auto& [name, number] : name_of)
        numbers.push_back(number);
    EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end()));
}

TEST(DemoGenerator, WritesIntoTheRoutinesFilesOnceAndRefusesToWriteTwice) {
    suite::testing::TempRoot root;
    const runtime::PathMapper paths{root.path()};
    const DemoReport report = write_demo_data(paths, DemoOptions{50, 3});
    std::map<std::string, std::size_t> expected;
    for (const auto& [routine, r] : generated(50, 3))
        ++expected[routine];
    ASSERT_EQ(report.written.size(), expected.size());
    for (const auto& [routine, count] : report.written)
        EXPECT_EQ(count, expected[routine]) << routine;
    EXPECT_TRUE(
        std::filesystem::exists(root.path() / "C" / "kelu" / "datos" / "suite" / "OCLIA01.DAT"));

    try {
        write_demo_data(paths, DemoOptions{50, 3});
        ADD_FAILURE() << "the same records were written twice";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("could not be written"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace coopmod::demo
