#include "exports/fqmzt10a/credit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/display.h"
#include "common/packed.h"
#include "exports/export_fixture.h"
#include "exports/fqmzt10a/columns.h"
#include "exports/fqmzt10a/conditions.h"

namespace coopmod::exports::testing {
namespace {

using namespace fqmzt10a;
using common::ConstField;
using common::Field;
namespace loan = layouts::loan_record;
namespace member = layouts::member_record;
namespace status_rec = layouts::member_status_record;
namespace product = layouts::credit_product_record;
namespace link = layouts::provision_link_record;
namespace provision = layouts::provision_record;
namespace rating = layouts::rating_record;
namespace instalment = layouts::instalment_record;
namespace movement = layouts::movement_record;

// The program data of a run without its frame: the per-credit step is driven directly.
class TestRun final : public Fqmzt10aRun {
  public:
    void run(runtime::Runtime&, runtime::Args) override {}
};

void put(Field rec, const layouts::FieldSpec& f, const std::string& value) {
    if (f.kind == layouts::FieldKind::Packed) {
        common::Decimal d;
        ASSERT_TRUE(common::Decimal::parse(value, f.scale, d)) << value;
        common::packed::write_decimal(f.in(rec), d, f.scale);
    } else {
        common::move_text(f.in(rec), value);
    }
}

// A record of `length` spaces with the given fields.
std::string record(std::size_t length,
                   std::initializer_list<std::pair<layouts::FieldSpec, std::string>> fields) {
    std::string r(length, ' ');
    for (const auto& [f, v] : fields)
        put(Field{r.data(), r.size()}, f, v);
    return r;
}

// Days between two YYYYMMDD dates, counted on the civil calendar.
long days_from_civil(const std::string& d) {
    long y = std::stol(d.substr(0, 4));
    const long m = std::stol(d.substr(4, 2));
    const long day = std::stol(d.substr(6, 2));
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// A suite routine's records by key, answering reads by key, starts and reads next. The key is
// taken from the start of the record area, or from a key area.
struct FakeTable {
    std::size_t key_length = 0;
    int key_area = -1;
    std::map<std::string, std::string> rows;
    std::string position;
    int calls = 0;
};

// The credit step over two credits of one member (an active one, then a cancelled one) and an
// active credit of a second member whose product is missing.
class Fqmzt10aCreditTest : public ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        common::ContextArea a = ctx();
        common::move_text(a.process_date(), kReport);
        common::move_text(a.second_date(), kReport);
        run_.context = ctx_.bytes();
        run_.period_start = ConstField{std::string_view{kPeriodStart}};
        run_.report_date = ConstField{std::string_view{kReport}};
        run_.due_date = ConstField{std::string_view{kDueLimit}};
        open_files();
        suite_data();
        install_doubles();
    }

    void open_files() {
        RunFiles& f = run_.files;
        f.bdc01.assign("C:\\kelu\\exportar\\ED01.txt");
        f.bdc02a.assign("C:\\kelu\\exportar\\ED02A.txt");
        f.bdc02b.assign("C:\\kelu\\exportar\\ED02B.txt");
        f.bdc04.assign("C:\\kelu\\exportar\\ED04.txt");
        for (filehandler::LineFile* file : {&f.bdc01, &f.bdc02a, &f.bdc02b, &f.bdc04})
            file->open_output(*rt_);
        f.cc01bc_i.assign("C:\\kelu\\sistemas\\temp\\BC.dat");
        f.cc01mc_i.assign("C:\\kelu\\sistemas\\temp\\MC.dat");
        f.ciiu_i.assign("C:\\kelu\\sistemas\\temp\\CI.dat");
        f.oficinas_i.assign("C:\\kelu\\sistemas\\temp\\OF.dat");
        f.sectoristas_i.assign("C:\\kelu\\sistemas\\temp\\SE.dat");
        for (filehandler::IndexedFile* file :
             {&f.cc01bc_i, &f.cc01mc_i, &f.ciiu_i, &f.oficinas_i, &f.sectoristas_i})
            file->create(*rt_);
        for (const char* key :
             {"1401000000", "1401010000", "1403000000", "1403010000", "5101000000"})
            f.cc01bc_i.write(*rt_,
                             record(account_work::kLength, {{account_work::kAccountKey, key},
                                                            {account_work::kBalance, "0"},
                                                            {account_work::kEd01Amount, "0"},
                                                            {account_work::kDifference, "0"}}));
        std::string annex(annex_work::kLength, ' ');
        for (std::size_t k = 0; k < annex_work::kClassifications; ++k)
            for (const layouts::FieldSpec& fs :
                 {annex_work::provision_amount(k), annex_work::ed01_amount(k),
                  annex_work::difference(k)})
                put(Field{annex.data(), annex.size()}, fs, "0");
        annex.replace(0, 4, "B   ");
        f.cc01mc_i.write(*rt_, annex);
    }

    void table(const std::string& routine, std::size_t key_length, int key_area = -1) {
        FakeTable& t = tables_[routine];
        t.key_length = key_length;
        t.key_area = key_area;
    }

    void add(const std::string& routine, const std::string& key, const std::string& rec) {
        tables_[routine].rows[key] = rec;
    }

    void suite_data() {
        table("OCREA21", 28);
        table("OCLIA01", 12);
        table("OCLIA18", 20);
        table("OCLIA90", 20);
        table("OCLIA12", 9);
        table("OCLIA07", 11);
        table("SCONA05", 7);
        table("OCREA92", 32);
        table("OCREA93", 28, 0);
        table("OCREA147", 40);
        table("OCREA91", 20);
        table("OCLIA19", 14);
        table("OCREA03", 10);
        table("OCREA105", 28);
        table("OCREA05", 10);
        table("OCREA70", 28);
        table("OCREA102", 28);
        table("OCREA210", 10);
        table("OCREA48", 43);
        table("OCREA58", 36, 6);

        add("OCREA21", kMember1 + "010002P000000001",
            record(607,
                   {{layouts::credit_state_record::kCreditNumber, kMember1 + "010002P000000001"},
                    {layouts::credit_state_record::kStateCode, "02"}}));
        add("OCLIA01", kMember1,
            record(member::kLength, {{member::kMemberCode, kMember1},
                                     {member::kName, "PEREZ GOMEZ JUAN"},
                                     {member::kNamePart1, "PEREZ"},
                                     {member::kNamePart2, "GOMEZ"},
                                     {member::kNamePart3, "JUAN"},
                                     {member::kStreet, "AV LOS PINOS"},
                                     {member::kHouseNumber, "123"},
                                     {member::kBlock, "B"},
                                     {member::kLot, "7"},
                                     {member::kLocationLevel1, "0015"},
                                     {member::kLocationLevel2, "0001"},
                                     {member::kLocationLevel3, "0002"},
                                     {member::kLocationLevel4, "0000"},
                                     {member::kDocumentType, "01"},
                                     {member::kDocumentNumber, "12345678"},
                                     {member::kSecondDocumentType, "06"},
                                     {member::kSecondDocumentNumber, "20123456789"},
                                     {member::kStatusNumber, "00001"},
                                     {member::kActivityCode, "A011100"}}));
        // A member without name parts, known by its second document only.
        add("OCLIA01", kMember2,
            record(member::kLength, {{member::kMemberCode, kMember2},
                                     {member::kName, "EMPRESA SAC"},
                                     {member::kLocationLevel1, "0000"},
                                     {member::kLocationLevel2, "0000"},
                                     {member::kLocationLevel3, "0000"},
                                     {member::kLocationLevel4, "0000"},
                                     {member::kDocumentType, "09"},
                                     {member::kDocumentNumber, "X"},
                                     {member::kSecondDocumentType, "01"},
                                     {member::kSecondDocumentNumber, "87654321"},
                                     {member::kStatusNumber, "00001"},
                                     {member::kActivityCode, "A011100"}}));
        add("OCLIA18", "00010015000100020000",
            record(130, {{layouts::location_record::kLocationName, "MIRAFLORES"}}));
        add("OCLIA18", "00010015000100000000",
            record(130, {{layouts::location_record::kLocationName, "LIMA"}}));
        add("OCLIA18", "00010015000000000000",
            record(130, {{layouts::location_record::kLocationName, "LIMA"}}));
        std::string status = record(status_rec::kLength, {{status_rec::kStatusKey, "000100001"}});
        const auto entry = [&](std::size_t i, const std::string& code, char digit) {
            const std::size_t at =
                status_rec::kDocumentTypeTable.offset + i * status_rec::kDocumentTypeEntryLength;
            status.replace(at, 2, code);
            status[at + status_rec::kEntryRegulatorDigit.offset] = digit;
        };
        entry(0, "01", '1');
        entry(1, "06", '6');
        add("OCLIA12", "000100001", status);
        add("OCLIA07", "0001A011100",
            record(113, {{layouts::activity_record::kActivityKey, "0001A011100"},
                         {layouts::activity_record::kDescription, "CULTIVO DE CEREALES"}}));
        add("SCONA05", "0001001",
            record(504, {{layouts::office_record::kOfficeKey, "0001001"},
                         {layouts::office_record::kOfficeName, "OFICINA PRINCIPAL"}}));
        add("OCREA92", kCredit1 + "0000",
            record(62, {{layouts::interest_receivable_record::kCreditKey, kCredit1},
                        {layouts::interest_receivable_record::kReceivable, "5.00"}}));
        std::string lnk = record(link::kLength, {{link::kProvisionHead, "PROVISION-HEAD01"},
                                                 {link::kProvisionDate, kReport},
                                                 {link::kProvisionTail, "PROVISION-TAIL01"},
                                                 {link::kCreditKey, kCredit1},
                                                 {link::kClassification, "B"},
                                                 {link::kDoubtfulProvision, "99.00"},
                                                 {link::kSuspendedInterest, "0"}});
        add("OCREA93", kCredit1, lnk);
        std::string pro(provision::kLength, ' ');
        pro.replace(0, 40, lnk.substr(0, 40));
        const Field pf{pro.data(), pro.size()};
        for (std::size_t k = 0; k < 5; ++k)
            for (std::size_t part = 0; part < 4; ++part)
                put(pf, provision::class_provision_part(k, part),
                    k == 1 ? std::to_string(part + 1) + ".00" : "0");
        add("OCREA147", pro.substr(0, 40), pro);
        add("OCREA91", kMember1 + "20250101",
            record(74,
                   {{rating::kRatingKey, kMember1 + "20250101"}, {rating::kRatingLetter, "B"}}));
        add("OCREA91", kMember1 + "20250301",
            record(74,
                   {{rating::kRatingKey, kMember1 + "20250301"}, {rating::kRatingLetter, "D"}}));
        add("OCREA91", kMember1 + kReport,
            record(74, {{rating::kRatingKey, kMember1 + kReport}, {rating::kRatingLetter, "B"}}));
        add("OCLIA19", "0001OFI0000001",
            record(205, {{layouts::officer_record::kOfficerKey, "0001OFI0000001"},
                         {layouts::officer_record::kOfficerName, "ANA TORRES"}}));
        add("OCREA03", "0001010002",
            record(product::kLength, {{product::kProductKey, "0001010002"},
                                      {product::kProductName, "CONSUMO PERSONAL"},
                                      {product::kRate, "15.5"},
                                      {product::kCapitalAccount, "141101"},
                                      {product::kInterestAccount, "510101"},
                                      {product::kSuspendedInterestAccount, "810101"},
                                      {product::kReceivableAccount, "142301"},
                                      {product::kRegulatorCreditType, "B"},
                                      {product::kCreditType, "B"}}));

        // The cancelled credit's instalments, one of a later credit after them, and their
        // movements.
        const auto ins = [&](const std::string& credit, const std::string& number,
                             const std::string& due, const std::string& amount) {
            add("OCREA48", credit + number + due,
                record(instalment::kLength, {{instalment::kCreditKey, credit},
                                             {instalment::kInstalmentNumber, number},
                                             {instalment::kDueDate, due},
                                             {instalment::kInstalmentAmount, amount}}));
        };
        ins(kCredit2, "0000001", "20250110", "250.00");
        ins(kCredit2, "0000002", "20250210", "250.00");
        ins(kMember1 + "0100020010000101", "0000001", "20250110", "1.00");
        const auto mov = [&](const std::string& due, const std::string& seq,
                             std::initializer_list<std::pair<layouts::FieldSpec, std::string>> f) {
            std::string r = record(movement::kLength, f);
            r.replace(movement::kCreditKey.offset, 28, kCredit2);
            r.replace(movement::kDueDate.offset, 8, due);
            for (std::size_t k = 0; k < movement::kComponentCount; ++k)
                if (r[movement::component(k).offset] == ' ')
                    put(Field{r.data(), r.size()}, movement::component(k), "0");
            add("OCREA58", kCredit2 + due + seq, r);
        };
        mov("20250110", "1",
            {{movement::kMovementDate, "20250105"},
             {movement::kMovementType, "12"},
             {movement::kActiveFlag, "1"},
             {movement::component(2), "1.00"},
             {movement::component(4), "0.20"},
             {movement::component(5), "0.30"},
             {movement::component(6), "9.99"}});
        mov("20250110", "2",
            {{movement::kMovementDate, "20250125"},
             {movement::kMovementType, "08"},
             {movement::kActiveFlag, "1"},
             {movement::kChannelCode, "009989"},
             {movement::kSettlementKind, "3"},
             {movement::component(0), "200.00"},
             {movement::component(3), "4.00"},
             {movement::component(7), "0.50"}});
        mov("20250110", "3",
            {{movement::kMovementDate, "20250126"},
             {movement::kMovementType, "08"},
             {movement::kActiveFlag, "0"},
             {movement::component(0), "999.00"}});
        mov("20250210", "1",
            {{movement::kMovementDate, "20250210"},
             {movement::kMovementType, "08"},
             {movement::kActiveFlag, "1"},
             {movement::kChannelCode, "000001"},
             {movement::component(0), "50.00"}});
    }

    // Answers a call of a routine from its table.
    std::int32_t answer(const std::string& name, runtime::Args args) {
        FakeTable& t = tables_.at(name);
        ++t.calls;
        const std::string op{common::view(ConstField{args[1]})};
        const Field rec = args[2];
        const Field status = args[args.size() - 3];
        const Field source = t.key_area >= 0 ? args[3 + t.key_area] : rec;
        const std::string key{common::view(ConstField{source.first(t.key_length)})};
        auto found = t.rows.end();
        if (op == "00005")
            found = t.rows.find(key);
        else if (op == "00009")
            found = t.rows.lower_bound(key);
        else if (op == "00006")
            found = t.rows.upper_bound(t.position);
        if (found == t.rows.end()) {
            common::move_text(status, op == "00006" ? "0000009" : "0000003");
            return 0;
        }
        t.position = found->first;
        std::copy(found->second.begin(), found->second.end(), rec.begin());
        common::move_text(status, "0000000");
        return 0;
    }

    void install_doubles() {
        for (auto& [name, table] : tables_)
            rt_->replace(name, [this, n = name](runtime::Runtime&, runtime::Args args) {
                return answer(n, args);
            });
        rt_->replace("Ocrer646", [](runtime::Runtime&, runtime::Args) { return 0; });
        rt_->replace("OCRER597", [](runtime::Runtime&, runtime::Args) { return 0; });
        rt_->replace("OCRER596", [this](runtime::Runtime&, runtime::Args args) {
            process_dates_seen_.push_back(
                std::string{common::view(ConstField{args[0]}.subspan(98, 8))});
            InstalmentTable& t = areas_.instalments;
            t.set_count(static_cast<std::int64_t>(rows_.size()));
            for (std::size_t n = 0; n < rows_.size(); ++n)
                std::copy(rows_[n].begin(), rows_[n].end(), t.row(n + 1).begin());
            return 0;
        });
        rt_->replace("Sconr30", [](runtime::Runtime&, runtime::Args args) {
            const long days = days_from_civil(std::string{common::view(ConstField{args[2]})}) -
                              days_from_civil(std::string{common::view(ConstField{args[1]})});
            common::move_text(args[3],
                              common::display::unsigned_text(static_cast<std::uint64_t>(days), 4));
            return 0;
        });
        rt_->replace("Sconr53", [this](runtime::Runtime&, runtime::Args) {
            ++messages_;
            return 0;
        });
    }

    // An instalment table row.
    static std::string row(const std::string& due, char status, const std::string& second,
                           std::initializer_list<std::pair<std::size_t, std::string>> due_amounts,
                           std::initializer_list<std::pair<std::size_t, std::string>> settled) {
        std::string r(InstalmentTable::kRowLength, ' ');
        const Field f{r.data(), r.size()};
        put(f, instalment_row::kDueDate, due);
        r[instalment_row::kStatus.offset] = status;
        put(f, instalment_row::kSecondDate, second);
        for (std::size_t k = 0; k < instalment_row::kComponents; ++k) {
            put(f, instalment_row::due_amount(k), "0");
            put(f, instalment_row::settled_amount(k), "0");
        }
        for (const auto& [k, v] : due_amounts)
            put(f, instalment_row::due_amount(k), v);
        for (const auto& [k, v] : settled)
            put(f, instalment_row::settled_amount(k), v);
        return r;
    }

    static std::string snapshot(const std::string& member_code, const std::string& status,
                                const std::string& serial, const std::string& sequence,
                                const std::string& suffix, const std::string& currency,
                                const std::string& count, const std::string& amount,
                                const std::string& disbursed, const std::string& cancelled) {
        return record(loan::kLength, {{loan::kMemberCode, member_code},
                                      {loan::kCreditStatus, status},
                                      {loan::kProductType, "01"},
                                      {loan::kProductSubtype, "0002"},
                                      {loan::kLoanSerial, serial},
                                      {loan::kLoanSequence, sequence},
                                      {loan::kLoanSuffix, suffix},
                                      {loan::kCurrencyCode, currency},
                                      {loan::kPromissoryNumber, "P000000001"},
                                      {loan::kInstalmentCount, count},
                                      {loan::kLoanAmount, amount},
                                      {loan::kDisbursementDate, disbursed},
                                      {loan::kFirstPaymentDate, "20250215"},
                                      {loan::kFirstInstalmentDays, "00000031"},
                                      {loan::kInstalmentFrequency, "00000030"},
                                      {loan::kGraceInstalments, "0002"},
                                      {loan::kPaidInstalments, "0003"},
                                      {loan::kMaturityDate, "20260115"},
                                      {loan::kRescheduleCount, "0000"},
                                      {loan::kCancellationDate, cancelled},
                                      {loan::kBalance, "750.00"},
                                      {loan::kAccruedInterest, "10.50"},
                                      {loan::kOverdueInterest, "2.25"},
                                      {loan::kOverdueCapital, "0"},
                                      {loan::kOfficeCode, "001"},
                                      {loan::kOfficerCode, "OFI0000001"}});
    }

    bool step(const std::string& snap) {
        std::copy(snap.begin(), snap.end(), run_.snapshot.begin());
        return credit_step(*rt_, run_, areas_);
    }

    void close_files() {
        RunFiles& f = run_.files;
        for (filehandler::LineFile* file : {&f.bdc01, &f.bdc02a, &f.bdc02b, &f.bdc04})
            file->close(*rt_);
    }

    std::string ed01_amount(const std::string& key) {
        EXPECT_TRUE(run_.files.cc01bc_i.read_key(*rt_, key).ok()) << key;
        return common::packed::read_decimal(
                   account_work::kEd01Amount.in(ConstField{run_.files.cc01bc_i.record()}), 2)
            .to_string();
    }

    static constexpr const char* kPeriodStart = "20250601";
    static constexpr const char* kReport = "20250630";
    static constexpr const char* kDueLimit = "20250501";
    const std::string kMember1 = "000100001234";
    const std::string kMember2 = "000100005678";
    const std::string kCredit1 = kMember1 + "0100020003000405";
    const std::string kCredit2 = kMember1 + "0100020009000101";

    TestRun run_;
    CreditAreas areas_;
    std::map<std::string, FakeTable> tables_;
    std::vector<std::string> rows_;
    std::vector<std::string> process_dates_seen_;
    int messages_ = 0;
};

// A line from its column texts, each padded to its width.
std::string line(const LineLayout& layout, std::initializer_list<std::string> texts) {
    std::string out;
    std::size_t i = 0;
    for (const std::string& t : texts) {
        const std::size_t end = i + 1 < layout.size() ? layout.offset(i + 1) : layout.length();
        const std::size_t width = end - layout.offset(i) - 1;
        out += t + std::string(width - t.size(), ' ') + "|";
        ++i;
    }
    return out;
}

TEST_F(Fqmzt10aCreditTest, ActiveAndCancelledCreditsOfOneMemberThenAMissingProduct) {
    rows_ = {
        row("20250215", '2', "20250220", {{0, "250.00"}, {1, "10.00"}},
            {{0, "250.00"}, {1, "10.00"}, {3, "1.00"}, {4, "0.50"}}),
        row("20250515", '1', "20250520",
            {{0, "250.00"}, {1, "8.00"}, {3, "2.00"}, {4, "1.00"}, {6, "0.50"}}, {{1, "3.00"}}),
        row("20250615", '0', "00000000", {{0, "500.00"}, {1, "5.00"}}, {})};
    ASSERT_TRUE(step(snapshot(kMember1, "00", "0003", "0004", "05", "000", "0012", "1000.00",
                              "20250115", "00000000")));
    ASSERT_TRUE(step(snapshot(kMember1, "01", "0009", "0001", "01", "001", "0002", "500.00",
                              "20240610", "20250610")));
    tables_["OCREA03"].rows.clear();
    EXPECT_FALSE(step(snapshot(kMember2, "00", "0003", "0004", "05", "000", "0012", "1000.00",
                               "20250115", "00000000")));
    close_files();

    EXPECT_EQ(lines("ED01.txt"),
              (std::vector<std::string>{
                  line(ed01_layout(), {"    1234",
                                       "1",
                                       " 12345678",
                                       "PEREZ GOMEZ JUAN",
                                       "01-0002 0003/000405",
                                       "PEN",
                                       "         1000.00",
                                       "          750.00",
                                       " 11",
                                       "  1",
                                       "     1",
                                       "  46",
                                       "  41",
                                       "   7",
                                       "            5.00",
                                       "          750.00",
                                       "1411010000",
                                       kZeroAmountText.data(),
                                       "",
                                       kZeroAmountText.data(),
                                       "",
                                       kZeroAmountText.data(),
                                       "",
                                       kZeroAmountText.data(),
                                       "",
                                       kZeroAmountText.data(),
                                       "",
                                       "  0",
                                       "           12.75",
                                       "5101010000",
                                       kZeroAmountText.data(),
                                       "",
                                       kZeroAmountText.data(),
                                       "",
                                       "15/01/2025",
                                       "   4",
                                       "  60",
                                       "15/02/2025",
                                       "15/01/2026",
                                       "15/05/2025",
                                       "  30",
                                       "  12",
                                       "   9",
                                       "A011100",
                                       "CONSUMO PERSONAL",
                                       "  0",
                                       "001",
                                       "OFI0000001",
                                       " 15.5000",
                                       "Nuevo",
                                       "  0.0000",
                                       "Recursos Propios",
                                       "AV LOS PINOS 123 Mz B Lt 7 MIRAFLORES LIMA LIMA",
                                       "      150102",
                                       "",
                                       "",
                                       "00/00/0000",
                                       "    0"})}));

    const LineLayout& a = ed02a_layout();
    const std::string ccr = "01-0002 0003/000405";
    EXPECT_EQ(lines("ED02A.txt"),
              (std::vector<std::string>{
                  line(a, {"    1234", ccr, "   1", "PEN", "         1000.00", "          250.00",
                           "         1000.00", "           10.00", "            0.50",
                           "            1.00", "15/02/2025", "20/02/2025", "   5", "1"}),
                  line(a, {"    1234", ccr, "   2", "PEN", "         1000.00", "          250.00",
                           "          750.00", "            5.00", "            1.50",
                           "            2.00", "15/05/2025", "00/00/0000", "  46", ""}),
                  line(a, {"    1234", ccr, "   3", "PEN", "         1000.00", "          500.00",
                           "          500.00", "            5.00", kZeroAmountText.data(),
                           kZeroAmountText.data(), "15/06/2025", "00/00/0000", "   0", ""}),
              }));

    const LineLayout& b = ed02b_layout();
    const std::string ccr2 = "01-0002 0009/000101";
    EXPECT_EQ(
        lines("ED02B.txt"),
        (std::vector<std::string>{
            line(b, {"    1234", ccr2, "     1", "USD", "          500.00", "          250.00",
                     "            5.00", "            0.80", "            0.20", "10/01/2025",
                     "25/01/2025", "    15", "      1"}),
            line(b, {"    1234", ccr2, "     2", "USD", "          500.00", "          250.00",
                     kZeroAmountText.data(), kZeroAmountText.data(), kZeroAmountText.data(),
                     "10/02/2025", "10/02/2025", "     0", "      3"}),
        }));

    EXPECT_EQ(
        lines("ED04.txt"),
        (std::vector<std::string>{line(
            ed04_layout(), {"    1234", "PEREZ GOMEZ JUAN", "    1", "12345678", ccr2, "USD",
                            "          500.00", "     2", "10/06/2024", "10/06/2025", "     2",
                            "          250.00", "          254.50", "    3", "     0", "    0"})}));

    // One member lookup for the two credits of the first member; the rating of the cancelled
    // credit is searched anew.
    EXPECT_EQ(tables_["OCLIA01"].calls, 2);
    EXPECT_EQ(tables_["SCONA05"].calls, 1);
    // The missing product stops the run with its message; the second member was found by its
    // second document and named by the name field.
    EXPECT_EQ(messages_, 1);
    EXPECT_EQ(common::view(ctx().message_number()), "000111574");
    EXPECT_EQ(common::trim_right(common::view(Field{areas_.name})), "EMPRESA SAC");
    EXPECT_EQ(common::trim_right(common::view(Field{areas_.document_number})), "87654321");
    EXPECT_EQ(
        common::view(layouts::credit_state_record::kStateCode.in(areas_.credit_state.cfield())),
        "01");
    EXPECT_EQ(process_dates_seen_, (std::vector<std::string>{kReport}));

    // Reconciliation: the receivable to its sub-account and group, KVI and SIN to theirs
    // (SIN's sub-account has no record), the provision and balance under classification "B".
    EXPECT_EQ(ed01_amount("1403010000"), "5.00");
    EXPECT_EQ(ed01_amount("1403000000"), "5.00");
    EXPECT_EQ(ed01_amount("1401000000"), "750.00");
    EXPECT_EQ(ed01_amount("1401010000"), "750.00");
    EXPECT_EQ(ed01_amount("5101000000"), "12.75");
    ASSERT_TRUE(run_.files.cc01mc_i.read_key(*rt_, "B   ").ok());
    const ConstField annex = run_.files.cc01mc_i.record();
    EXPECT_EQ(
        common::packed::read_decimal(annex_work::provision_amount(1).in(annex), 2).to_string(),
        "10.00");
    EXPECT_EQ(common::packed::read_decimal(annex_work::ed01_amount(1).in(annex), 2).to_string(),
              "750.00");
    ASSERT_TRUE(run_.files.oficinas_i.read_key(*rt_, "00000001").ok());
    EXPECT_EQ(common::trim_right(common::view(run_.files.oficinas_i.record())),
              "00000001OFICINA PRINCIPAL");
    ASSERT_TRUE(run_.files.ciiu_i.read_key(*rt_, "A011100   ").ok());
    EXPECT_EQ(common::trim_right(common::view(run_.files.ciiu_i.record())),
              "A011100   CULTIVO DE CEREALES");
}

// A refinanced credit in judicial collection, with overdue capital that the overdue routine does
// not hold, cancelled after the process date as the snapshot carries it.
TEST_F(Fqmzt10aCreditTest, RefinancedCreditInJudicialCollectionWithOverdueCapital) {
    add("OCREA105", kCredit1,
        record(399, {{layouts::loan_condition_record::kCreditKey, kCredit1}}));
    add("OCREA05", "0001010002",
        record(700, {{layouts::refinanced_product_record::kProductKey, "0001010002"},
                     {layouts::refinanced_product_record::kRefinancedCapitalAccount, "141401"},
                     {layouts::refinanced_product_record::kRefinancedInterestAccount, "510401"}}));
    add("OCREA102", kCredit1, record(372, {{layouts::judicial_record::kCreditKey, kCredit1}}));
    add("OCREA210", "0001010002",
        record(670, {{layouts::judicial_product_record::kProductKey, "0001010002"},
                     {layouts::judicial_product_record::kJudicialCapitalAccount, "141601"}}));
    std::string snap = snapshot(kMember1, "00", "0003", "0004", "05", "002", "0000", "1000.00",
                                "20250115", "20250705");
    put(Field{snap.data(), snap.size()}, loan::kOverdueCapital, "100.00");
    ASSERT_TRUE(step(snap));
    close_files();

    const std::vector<std::string> ed01 = lines("ED01.txt");
    ASSERT_EQ(ed01.size(), 1u);
    std::string text = ed01[0];
    const Field line{text.data(), text.size()};
    const LineLayout& l = ed01_layout();
    const auto col = [&](Ed01 c) { return std::string{common::view(l.column(line, c))}; };
    EXPECT_EQ(col(kMon), "   ");
    // The overdue capital went to KVI, then the judicial collection took the balance.
    EXPECT_EQ(col(kKvi), kZeroAmountText);
    EXPECT_EQ(col(kCccvi), "          ");
    EXPECT_EQ(col(kKve), kZeroAmountText);
    EXPECT_EQ(col(kKju), "          750.00");
    EXPECT_EQ(col(kCcju), "1416010000");
    EXPECT_EQ(col(kKre), "          750.00");
    EXPECT_EQ(col(kCcre), "1414010000");
    EXPECT_EQ(col(kMdcr), "Refinanciado             ");
    // No overdue-capital account in hand: the refinanced product's interest account.
    EXPECT_EQ(col(kSin), "           12.75");
    EXPECT_EQ(col(kCcin), "5104010000");
    EXPECT_EQ(col(kNcpr), "   0");
    EXPECT_EQ(col(kFvep), "00/00/0000");
    EXPECT_EQ(col(kFuk), "05/07/2025");
    EXPECT_TRUE(lines("ED02A.txt").empty());
    // The computations saw the later date; the common area has its own back.
    EXPECT_EQ(process_dates_seen_, (std::vector<std::string>{"20250705"}));
    EXPECT_EQ(common::view(ctx().process_date()), kReport);
    EXPECT_EQ(common::view(ctx().second_date()), kReport);
    // KRE and KJU into their account groups and sub-accounts: none of them has a record.
    EXPECT_EQ(ed01_amount("1401000000"), "0.00");
}

// A required record missing stops the run with its message number, before any row is written.
struct MissingRecord {
    const char* routine;
    const char* message;
};

class Fqmzt10aCreditStop : public Fqmzt10aCreditTest,
                           public ::testing::WithParamInterface<MissingRecord> {};

TEST_P(Fqmzt10aCreditStop, StopsWithTheMessageOfTheMissingRecord) {
    const std::string routine = GetParam().routine;
    if (routine == "document type")  // the member's document type admits no regulator digit
        tables_["OCLIA12"].rows.begin()->second[status_rec::kDocumentTypeTable.offset +
                                                status_rec::kEntryRegulatorDigit.offset] = ' ';
    else
        tables_.at(routine).rows.clear();
    EXPECT_FALSE(step(snapshot(kMember1, "00", "0003", "0004", "05", "000", "0012", "1000.00",
                               "20250115", "00000000")));
    close_files();
    EXPECT_EQ(messages_, 1);
    EXPECT_EQ(common::view(ctx().message_number()), GetParam().message);
    EXPECT_TRUE(lines("ED01.txt").empty());
}

INSTANTIATE_TEST_SUITE_P(Lookups, Fqmzt10aCreditStop,
                         ::testing::Values(MissingRecord{"OCLIA01", "000111568"},
                                           MissingRecord{"OCLIA12", "000111569"},
                                           MissingRecord{"SCONA05", "000111571"},
                                           MissingRecord{"document type", "000111572"},
                                           MissingRecord{"OCREA03", "000111574"},
                                           MissingRecord{"OCLIA19", "000111577"}));

TEST(Fqmzt10aConditions, SqueezeKeepsOneSpaceBetweenWordsAndDropsTrailingOnes) {
    const struct {
        std::string source;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"AB   CD    E      ", 12, "AB CD E"},
        {"   AB", 4, " A"},  // a leading run keeps its last space; the limit cuts
        {"ABCDEFGH ", 4, "ABCD"},
        {"          ", 9, ""},
    };
    for (const auto& c : cases) {
        std::string target(c.limit, '#');
        squeeze(c.source, c.limit, Field{target.data(), target.size()});
        EXPECT_EQ(common::trim_right(target), c.expected) << c.source;
    }
}

TEST(Fqmzt10aConditions, RatingDigitAndColumnForms) {
    EXPECT_EQ(std::string({rating_digit('A'), rating_digit('C'), rating_digit('E'),
                           rating_digit('F'), rating_digit(' ')}),
              "02400");
    std::string column(16, ' ');
    edit_amount(common::Decimal{-1234, 2}, Field{column.data(), column.size()});
    EXPECT_EQ(column, "           12.34");
    EXPECT_EQ(read_amount(column), (common::Decimal{1234, 2}));
    std::string ncpr(6, '#');
    common::fill(Field{ncpr.data(), ncpr.size()}, ' ');
    put_count_text("0000", Field{ncpr.data(), ncpr.size()});
    EXPECT_EQ(ncpr, "     0");
    put_count_text("0105", Field{ncpr.data(), ncpr.size()});
    EXPECT_EQ(ncpr, "   105");
}

}  // namespace
}  // namespace coopmod::exports::testing
