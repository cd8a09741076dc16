#include "exports/fqmzt11a/program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>

#include "exports/export_fixture.h"

namespace coopmod::exports::testing {
namespace {

constexpr const char* kFile = "Evaluacion_Exigencias_Provisiones_Creditos.txt";

// The title line: the titles in their own widths, 744 characters.
const std::string kTitle =
    "Codigo Socio|Nombre Socio                       |Documento              |Numero Prestamo    "
    "    |Numero Pagare          |Moneda              |Tipo de Credito|Producto Credito         "
    "|Oficina del Prestamo     |Nombre Sectorista                       |Fecha Ejecucion|Monto "
    "Prestamo      |Saldo Prestamo      |Monto Pagado        |Tasa Anual|Tasa Mensual|Numero "
    "Cuotas|Plazo en Meses |Frecuencia Pagos|Dias de Gracia|Cuotas Atrasadas|Vto.Prestamo|Requeri"
    "miento Provision|Provision Constituida|Sobrante/Faltante   |Interes             |Interes "
    "Suspenso    |Clasificacion|Tipo Garantia                           |Sub Tipo Garantia     "
    "                  |Clase Garantia                          |Monto Garantia      |Condicion "
    "Cambio de Plazo     |";

// A detail line from its 33 column texts, each written out in its column's width.
std::string line(std::initializer_list<std::string> columns) {
    std::string out;
    for (const std::string& c : columns)
        out += c + "|";
    return out;
}

std::string pad(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

const std::string kZero20 = "                0.00";
const std::string kBlank40(40, ' ');

// Member 12's first loan: every lookup found, two instalments overdue, a provision, a
// guarantee with its sub-table entry, refinanced.
const std::string kLoan1 = line({
    "          12",
    pad("PEREZ ANA", 35),
    pad("01 12345678", 21),
    "001-01-0001 2024-000701",
    "001-01-0001 2024-000701",
    pad("SOLES", 20),
    pad("Consumo", 20),
    pad("CREDITO CONSUMO", 25),
    pad("AGENCIA CENTRAL", 25),
    pad("LOPEZ RAMIRO", 40),
    "      5/01/2024",
    "           12,000.00",
    "            4,500.50",
    "            7,499.50",
    "  24.000",
    "   2.000",
    "  12",
    "         12.00",
    "  30",
    "  30",
    "   2",
    "  31/12/2024",
    "              150.25",
    "              120.00",
    "              -30.25",
    "               10.00",
    kZero20,
    "2",
    pad("GARANTIAS REALES", 40),
    pad("GARANTIA DE LENTA REALIZACION", 40),
    pad("HIPOTECA 1er. RANGO", 40),
    "           20,000.00",
    pad("Refinanciado", 40),
});

// Member 12's second loan, disbursed on the process date: product and officer from the cache,
// a foreign currency, an office not found, no instalments, the classification of the member's
// first loan, provision amounts near the 15-digit limit added exactly, no guarantee.
const std::string kLoan2 = line({
    "          12",
    pad("PEREZ ANA", 35),
    pad("01 12345678", 21),
    "002-01-0001 2024-000801",
    "002-01-0001 2024-000801",
    pad("DOLARES AMERICANOS", 20),
    pad("Consumo", 20),
    pad("CREDITO CONSUMO", 25),
    pad("002", 25),
    pad("LOPEZ RAMIRO", 40),
    "     31/01/2025",
    "              500.00",
    "              500.00",
    kZero20,
    "  24.000",
    "   2.000",
    "    ",
    "           .83",
    "  15",
    "   0",
    "   0",
    "            ",
    "                0.01",
    kZero20,
    "           -1,000.00",
    kZero20,
    kZero20,
    "2",
    kBlank40,
    kBlank40,
    kBlank40,
    std::string(20, ' '),
    kBlank40,
});

// Member 20, not in the member file, with a loan of blank credit status: the member defaults,
// an unknown currency and officer, a credit type outside "A" to "D", the rating up to the
// cancellation date, a provision link without amounts, a guarantee without sub-table entry.
const std::string kLoan3 = line({
    "          20",
    pad("00000020", 35),
    pad("NA No tiene", 21),
    "001-02-0001 2023-000101",
    "001-02-0001 2023-000101",
    pad("978", 20),
    pad("E", 20),
    pad("CREDITO ESPECIAL", 25),
    pad("AGENCIA CENTRAL", 25),
    pad("OF02", 40),
    "     10/06/2023",
    "        1,234,567.89",
    "          234,567.89",
    "        1,000,000.00",
    "  18.500",
    "   1.541",
    "  24",
    "         24.50",
    "  30",
    "  60",
    "   1",
    "  10/06/2025",
    kZero20,
    kZero20,
    kZero20,
    kZero20,
    kZero20,
    "3",
    pad("GARANTIAS PERSONALES", 40),
    kBlank40,
    kBlank40,
    "            1,500.00",
    pad("Recalendarizado y refinanciado", 40),
});

// Member 40's loan, of a product that is not found: the credit type "Consumo", the product's
// name and rates as the area holds them from the product before; the office from the cache; a
// rating but no provision link, so zeros and no classification; no guarantee.
const std::string kLoan4 = line({
    "          40",
    pad("MEMBER 00000040", 35),
    pad("01 00000040", 21),
    "001-03-0001 2024-000101",
    "001-03-0001 2024-000101",
    pad("SOLES", 20),
    pad("Consumo", 20),
    pad("CREDITO ESPECIAL", 25),
    pad("AGENCIA CENTRAL", 25),
    pad("LOPEZ RAMIRO", 40),
    "      5/01/2024",
    kZero20,
    kZero20,
    kZero20,
    "  18.500",
    "   1.541",
    "    ",
    std::string(14, ' '),
    "    ",
    "   0",
    "   0",
    std::string(12, ' '),
    kZero20,
    kZero20,
    kZero20,
    kZero20,
    kZero20,
    " ",
    kBlank40,
    kBlank40,
    kBlank40,
    std::string(20, ' '),
    kBlank40,
});

// The offset of Clase Garantia in a detail line.
constexpr std::size_t kGuaranteeClassAt = 588;

// The routines the end of the run closes, in order, before it removes the work file.
const std::vector<std::string> kClosingPass{"FCONA15", "OCREA03", "OCLIA01", "OCLIA08",
                                            "OCLIA12", "OCREA38", "OCREA93", "OCREA37"};

json member12() {
    json m = member("00000012", "PEREZ ANA", "12345678");
    m["status_number"] = "00001";
    return m;
}

json member_with_status(const std::string& number, const std::string& status_number) {
    json m = member(number, "MEMBER " + number, number);
    m["status_number"] = status_number;
    return m;
}

json status(const std::string& number, const std::string& member_status) {
    return {{"cooperative", "0001"}, {"status_number", number}, {"member_status", member_status}};
}

// A loan of the cooperative "0001"; the fields the tests do not care about are plain.
json loan(const std::string& member_number, const std::string& credit_status,
          const std::string& product, const std::string& serial, const std::string& sequence) {
    return {{"cooperative", "0001"},
            {"member_number", member_number},
            {"credit_status", credit_status},
            {"product_type", product.substr(0, 2)},
            {"product_subtype", product.substr(2)},
            {"loan_serial", serial},
            {"loan_sequence", sequence},
            {"loan_suffix", "01"},
            {"currency_code", "000"},
            {"promissory_number", "PG0000" + sequence},
            {"disbursement_date", "20240105"},
            {"office_code", "001"},
            {"officer_code", "OF01"}};
}

const std::string kCredit1 = "0001000000120100012024000701";
const std::string kCredit2 = "0001000000120100012024000801";
const std::string kCredit3 = "0001000000200200012023000101";

json instalment(const std::string& credit, const std::string& number, const std::string& due,
                const std::string& state) {
    return {
        {"credit_key", credit}, {"instalment_number", number}, {"due_date", due}, {"state", state}};
}

json rating(const std::string& member_number, const std::string& date, const std::string& letter) {
    return {{"cooperative", "0001"},
            {"member_number", member_number},
            {"rating_date", date},
            {"rating_letter", letter}};
}

json data_set() {
    json l1 = loan("00000012", "00", "010001", "2024", "0007");
    l1.update({{"instalment_count", "12"},
               {"loan_amount", "12000.00"},
               {"first_instalment_days", "30"},
               {"instalment_frequency", "30"},
               {"grace_instalments", "1"},
               {"maturity_date", "20241231"},
               {"balance", "4500.50"}});
    json l2 = loan("00000012", "00", "010001", "2024", "0008");
    l2.update({{"currency_code", "840"},
               {"office_code", "002"},
               {"loan_amount", "500.00"},
               {"balance", "500.00"},
               {"disbursement_date", "20250131"},
               {"first_instalment_days", "10"},
               {"instalment_frequency", "15"},
               {"reschedule_count", "2"}});
    json after_process_date = loan("00000012", "00", "010001", "2024", "0009");
    after_process_date["disbursement_date"] = "20250201";
    json excluded = loan("00000012", "00", "010001", "2024", "0010");
    json cancelled = loan("00000012", "01", "010001", "2024", "0011");
    json l3 = loan("00000020", "  ", "020001", "2023", "0001");
    l3.update({{"currency_code", "978"},
               {"officer_code", "OF02"},
               {"disbursement_date", "20230610"},
               {"loan_amount", "1234567.89"},
               {"balance", "234567.89"},
               {"instalment_count", "24"},
               {"instalment_frequency", "30"},
               {"first_instalment_days", "45"},
               {"grace_instalments", "2"},
               {"maturity_date", "20250610"},
               {"reschedule_count", "1"},
               {"cancellation_date", "20241215"}});
    json l4 = loan("00000040", "00", "030001", "2024", "0001");
    json other_coop = loan("00000001", "00", "010001", "2024", "0001");
    other_coop["cooperative"] = "0002";

    const std::string head1 = "PROV000000120001";
    const std::string head2 = "PROV000000120002";
    const std::string head3 = "PROV000000200001";
    const std::string tail = "X000000000000001";
    return {
        {"OCLIA01",
         {member12(), member_with_status("00000030", "00003"),
          member_with_status("00000031", "00004"), member_with_status("00000040", "00001")}},
        {"OCLIA12", {status("00001", "01"), status("00003", "03"), status("00004", "07")}},
        {"OCREA38",
         {l1, l2, after_process_date, excluded, cancelled, l3,
          loan("00000030", "00", "010001", "2024", "0001"),
          loan("00000031", "00", "010001", "2024", "0001"), l4, other_coop}},
        {"OCREA149", {{{"credit_key", "0001000000120100012024001001"}}}},
        {"FCONA15",
         {{{"cooperative", "0001"},
           {"currency_code", "840"},
           {"currency_name", "DOLARES AMERICANOS"}}}},
        {"OCREA03",
         {{{"cooperative", "0001"},
           {"product_code", "010001"},
           {"product_name", "CREDITO CONSUMO"},
           {"annual_rate", "24.0000"},
           {"credit_type", "B"}},
          {{"cooperative", "0001"},
           {"product_code", "020001"},
           {"product_name", "CREDITO ESPECIAL"},
           {"annual_rate", "18.5000"},
           {"credit_type", "E"}}}},
        {"SCONA05",
         {{{"cooperative", "0001"}, {"office_code", "001"}, {"office_name", "AGENCIA CENTRAL"}}}},
        {"OCLIA19",
         {{{"cooperative", "0001"}, {"officer_code", "OF01"}, {"officer_name", "LOPEZ RAMIRO"}}}},
        {"OCREA48",
         {instalment(kCredit1, "1", "20241105", "1"), instalment(kCredit1, "2", "20241205", "0"),
          instalment(kCredit1, "3", "20250105", "1"), instalment(kCredit1, "4", "20250131", "1"),
          instalment(kCredit1, "5", "20250305", "1"), instalment(kCredit3, "1", "20240101", "1"),
          instalment(kCredit3, "2", "20250301", "1")}},
        {"OCREA105", {{{"credit_key", kCredit1}}, {{"credit_key", kCredit3}}}},
        {"OCREA91",
         {rating("00000012", "20250131", "C"), rating("00000020", "20240101", "B"),
          rating("00000020", "20241201", "D"), rating("00000020", "20241210", "X"),
          rating("00000020", "20241220", "E"), rating("00000040", "20250131", "D")}},
        {"OCREA93",
         {{{"provision_head", head1},
           {"provision_date", "20241231"},
           {"provision_tail", tail},
           {"credit_key", kCredit1}},
          {{"provision_head", head2},
           {"provision_date", "20241231"},
           {"provision_tail", tail},
           {"credit_key", kCredit2}},
          {{"provision_head", head3},
           {"provision_date", "20241231"},
           {"provision_tail", tail},
           {"credit_key", kCredit3}}}},
        {"OCREA147",
         {{{"provision_head", head1},
           {"provision_date", "20250131"},
           {"provision_tail", tail},
           {"required_1", "100.00"},
           {"required_2", "50.25"},
           {"constituted_1", "120.00"},
           {"surplus_1", "-30.25"},
           {"interest", "10.00"},
           {"suspended_interest", "0"}},
          {{"provision_head", head1},
           {"provision_date", "20241231"},
           {"provision_tail", tail},
           {"required_1", "999.00"}},
          // Added exactly: 0.01 and -1,000.00; held in 15 digits after each addition, the
          // first two would already overflow.
          {{"provision_head", head2},
           {"provision_date", "20250131"},
           {"provision_tail", tail},
           {"required_1", "9000000000000.00"},
           {"required_2", "9000000000000.00"},
           {"required_3", "-9000000000000.00"},
           {"required_4", "-8999999999999.99"},
           {"surplus_1", "-9000000000000.00"},
           {"surplus_2", "-9000000000000.00"},
           {"surplus_3", "9000000000000.00"},
           {"surplus_4", "8999999999000.00"}}}},
        {"OCREA37",
         {{{"cooperative", "0001"},
           {"member_number", "00000012"},
           {"product_code", "010001"},
           {"promissory_number", "PG00000007"},
           {"guarantee_type", "01"},
           {"guarantee_code", "013"},
           {"serial", "1"},
           {"amount", "20000.00"}},
          {{"cooperative", "0001"},
           {"member_number", "00000012"},
           {"product_code", "010001"},
           {"promissory_number", "PG00000007"},
           {"guarantee_type", "04"},
           {"guarantee_code", "007"},
           {"serial", "2"},
           {"amount", "1.00"}},
          {{"cooperative", "0001"},
           {"member_number", "00000020"},
           {"product_code", "020001"},
           {"promissory_number", "PG00000001"},
           {"guarantee_type", "02"},
           {"guarantee_code", "001"},
           {"serial", "1"},
           {"amount", "1500.00"}}}},
        {"OCLIA08",
         {{{"cooperative", "0001"},
           {"guarantee_type", "01"},
           {"guarantee_code", "013"},
           {"subtype", "02"},
           {"guarantee_class", "013"}}}},
    };
}

class Fqmzt11aTest : public ExportFixture {
  protected:
    void SetUp() override {
        ExportFixture::SetUp();
        common::move_text(ctx().process_date(), "20250131");
        common::move_text(ctx().currency_name(), "SOLES");
    }

    // A work file of the run: the time of day HHMMSSCC and "Ocrea38.Dat".
    bool work_file_exists() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(
                 root_.path() / "C" / "kelu" / "sistemas" / "temp", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 8 + 11 && name.substr(8) == "Ocrea38.Dat" &&
                name.find_first_not_of("0123456789") == 8)
                return true;
        }
        return false;
    }

    // The calls of a routine with a given operation.
    std::size_t calls_with(const std::string& routine, const std::string& operation) const {
        std::size_t n = 0;
        for (const auto& args : calls_of(routine))
            n += args[1] == operation;
        return n;
    }

    // The end of the run: the closing pass in its order, each close passing on the key number
    // the last call before it left, Remove, the final close.
    void expect_end_of_run(const std::string& key_number = "0000") const {
        const std::vector<std::string> all = events();
        ASSERT_GE(all.size(), kClosingPass.size() + 2);
        std::vector<std::string> end{kClosingPass};
        end.insert(end.end(), {"Remove", "OCREA147"});
        EXPECT_EQ(std::vector<std::string>(all.end() - end.size(), all.end()), end);
        for (const std::string& routine : kClosingPass) {
            const auto close = calls_of(routine).back();
            EXPECT_EQ(close[1], "00001") << routine;
            EXPECT_EQ(close[close.size() - 2], key_number) << routine;
            EXPECT_EQ(close.back(), "00r") << routine;
        }
        const auto final_close = calls_of("OCREA147").back();
        EXPECT_EQ(final_close[1], "00001");
        EXPECT_EQ(final_close[final_close.size() - 2], "9999");
        EXPECT_EQ(final_close.back(), "00r");
        EXPECT_FALSE(work_file_exists());
    }
};

TEST_F(Fqmzt11aTest, TheLineWidthsAreThoseOfTheFile) {
    EXPECT_EQ(kTitle.size(), 744u);
    for (const std::string* detail : {&kLoan1, &kLoan2, &kLoan3, &kLoan4})
        EXPECT_EQ(detail->size(), 691u);
}

// The data set holds, besides the four loans evaluated, a loan disbursed the day after the
// process date, a cancelled loan, an excluded loan, loans of members of status "03" and "07"
// and a loan of another cooperative: none of them gets a line.
TEST_F(Fqmzt11aTest, WritesOneLinePerLoanInForce) {
    load(data_set());
    run(kFqmzt11a);
    EXPECT_EQ(file(kFile), kTitle + "\r\n" + kLoan1 + "\r\n" + kLoan2 + "\r\n" + kLoan3 + "\r\n" +
                               kLoan4 + "\r\n");
    expect_end_of_run();

    const std::vector<std::string> all = events();
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 2),
              (std::vector<std::string>{"FQMZT11A", "load odbcrw32"}));
    EXPECT_EQ(all[2], "OCREA38");
    EXPECT_EQ(common::view(ctx().running_program()), pad("Fqmzt11a", 35));
    EXPECT_EQ(common::view(ctx().process_name()), pad("FQMZT10A", 80));
    // Only the loans that passed the date and status tests are looked up for exclusion.
    EXPECT_EQ(calls_of("OCREA149").size(), 7u);
    const auto process = calls_of("ocrer293");
    ASSERT_EQ(process.size(), 1u);
    EXPECT_EQ(process[0][1] + process[0][2] + process[0][3], "NN000");
}

TEST_F(Fqmzt11aTest, ConsecutiveLoansOfAMemberLookItUpOnce) {
    load(data_set());
    run(kFqmzt11a);
    // Members 12, 20 (not found, so no status lookup), 30, 31 and 40.
    EXPECT_EQ(calls_with("OCLIA01", "00005"), 5u);
    EXPECT_EQ(calls_with("OCLIA12", "00005"), 4u);
    // The product and officer of member 12's second loan come from the cache; the ratings are
    // read once per member.
    EXPECT_EQ(calls_with("OCREA03", "00005"), 3u);
    EXPECT_EQ(calls_with("OCLIA19", "00005"), 3u);
    EXPECT_EQ(calls_with("OCREA91", "00005"), 2u);
    // Only a foreign currency is looked up.
    EXPECT_EQ(calls_with("FCONA15", "00005"), 2u);
}

TEST_F(Fqmzt11aTest, ACooperativeWithoutLoansGetsTheTitleOnly) {
    load(data_set());
    common::move_text(ctx().cooperative(), "0003");
    run(kFqmzt11a);
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle}));
    expect_end_of_run();
}

// What a routine's answer in the middle of a run leaves in the file.
struct Stop {
    const char* routine;
    int call;
    const char* status;  // nullptr: the call answers, then sets CTX-ERROR-FLAG
    std::vector<std::string> lines;
    // For the error flag: the calls the run still makes before its end.
    std::vector<std::string> then = {};
    // The key number of the last call before the closing pass.
    std::string closing_key = "0000";
};

void PrintTo(const Stop& s, std::ostream* os) {
    *os << s.routine << " call " << s.call << " " << (s.status ? s.status : "error flag");
}

class Fqmzt11aStop : public Fqmzt11aTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(Fqmzt11aStop, KeepsTheLinesWrittenAndEndsTheRun) {
    const Stop c = GetParam();
    load(data_set());
    intercept(c.routine, [c](runtime::Args args, int call) -> std::optional<std::string> {
        if (call != c.call)
            return std::nullopt;
        if (c.status == nullptr) {
            args[0][2122] = '1';
            return std::nullopt;
        }
        return c.status;
    });
    run(kFqmzt11a);
    std::vector<std::string> expected{kTitle};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines(kFile), expected);
    expect_end_of_run(c.closing_key);
    if (c.status == nullptr) {
        const std::vector<std::string> all = events();
        ASSERT_GE(all.size(), kClosingPass.size() + 2);
        std::size_t at = 0;
        for (int seen = 0; at < all.size(); ++at)
            if (all[at] == c.routine && ++seen == c.call)
                break;
        const std::size_t end = all.size() - kClosingPass.size() - 2;
        ASSERT_LT(at, end);
        EXPECT_EQ(std::vector<std::string>(all.begin() + at + 1, all.begin() + end), c.then);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Fqmzt11aStop,
    ::testing::Values(
        // A failed exclusion lookup ends the selection only: the loans before it are evaluated.
        Stop{"OCREA149", 2, "0000084", {kLoan1}},
        // Lookup failures of the loop end the run.
        Stop{"OCLIA01", 2, "0000080", {kLoan1, kLoan2}}, Stop{"OCLIA12", 1, "0000084", {}},
        Stop{"OCREA105", 2, "0000084", {kLoan1}}, Stop{"SCONA05", 2, "0000084", {kLoan1}},
        Stop{"OCREA93", 3, "0000084", {kLoan1, kLoan2}, {}, "0001"},
        // The error flag is tested after the currency, after the overdue count, after the
        // classification and after the guarantee.
        Stop{"FCONA15", 1, nullptr, {kLoan1}},
        Stop{"OCREA48", 1, nullptr, {}, {"OCREA48", "OCREA48", "OCREA48"}},
        Stop{"OCREA91", 2, nullptr, {kLoan1, kLoan2}, {"OCREA91", "OCREA91", "OCREA91"}},
        Stop{"OCREA37", 1, nullptr, {}, {"OCLIA08"}}, Stop{"OCLIA08", 1, nullptr, {}},
        // A following loan of the member is not classified again, so nothing tests the flag
        // before its provisions and guarantee.
        Stop{"OCREA105", 2, nullptr, {kLoan1}, {"OCREA93", "OCREA147", "OCREA37"}}));

// Class codes below "004" are not in the class table: Clase Garantia stays blank.
class Fqmzt11aClass : public Fqmzt11aTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Fqmzt11aClass, OutsideTheTableLeavesTheClassBlank) {
    json data = data_set();
    data["OCLIA08"][0]["guarantee_class"] = GetParam();
    load(data);
    run(kFqmzt11a);
    std::string expected = kLoan1;
    expected.replace(kGuaranteeClassAt, kBlank40.size(), kBlank40);
    const std::vector<std::string> written = lines(kFile);
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[1], expected);
}

INSTANTIATE_TEST_SUITE_P(Codes, Fqmzt11aClass, ::testing::Values("001", "002", "003"));

TEST_F(Fqmzt11aTest, TwoRunsEachRecreateTheirFiles) {
    load(data_set());
    run(kFqmzt11a);
    const std::string first = file(kFile);
    run(kFqmzt11a);
    EXPECT_EQ(file(kFile), first);
    EXPECT_FALSE(work_file_exists());
    // The second run uses the caches of the first: member 12 is not the member in hand.
    EXPECT_EQ(calls_with("OCLIA01", "00005"), 5u);
}

TEST_F(Fqmzt11aTest, ACancelClosesTheFilesLeftOpen) {
    load(data_set());
    intercept("OCREA105", [](runtime::Args, int call) -> std::optional<std::string> {
        if (call == 2)
            throw runtime::RunEnded{7};
        return std::nullopt;
    });
    EXPECT_EQ(run(kFqmzt11a), 7);
    rt_->cancel(kFqmzt11a);
    EXPECT_EQ(lines(kFile), (std::vector<std::string>{kTitle, kLoan1}));
    // The run did not get to its end, so the work file was not removed.
    EXPECT_TRUE(work_file_exists());
}

}  // namespace
}  // namespace coopmod::exports::testing
