#include "demo/demo_accounts.h"

#include <stdexcept>
#include <string>

#include "suite/layouts/account_balance_record.h"
#include "suite/layouts/chart_account_record.h"
#include "suite/layouts/credit_type_record.h"
#include "suite/layouts/field_values.h"

namespace coopmod::demo {

namespace layouts = suite::layouts;

namespace {

namespace chart = layouts::chart_account_record;
namespace balance = layouts::account_balance_record;
namespace credit_type = layouts::credit_type_record;

struct DemoAccount {
    std::string_view code;
    std::string_view name;
    // Opening amounts and the amounts of each month: the first and the second of a pair.
    std::string_view opening_first;
    std::string_view opening_second;
    std::string_view month_first;
    std::string_view month_second;
};

// Accounts of the reconciled groups with and without a sub-account, one of another group
// (1402, not reconciled) and one of a group whose balance has no account in the chart (1405).
constexpr std::array<DemoAccount, 9> kAccounts{{
    {"1401", "CREDITOS VIGENTES", "0", "250000.00", "1000.00", "5000.00"},
    {"140102", "CREDITOS DE CONSUMO VIGENTES", "0", "120000.00", "2500.00", "4000.00"},
    {"142102", "CREDITOS DE CONSUMO REFINANCIADOS", "0", "15000.00", "300.00", "100.00"},
    {"1402", "CREDITOS REESTRUCTURADOS", "0", "9000.00", "0", "0"},
    {"1405", "CREDITOS VENCIDOS", "0", "30000.00", "200.00", "900.00"},
    {"1409", "PROVISIONES PARA CREDITOS", "45000.00", "0", "1500.00", "0"},
    {"2901", "INTERESES DIFERIDOS", "8000.00", "0", "250.00", "100.00"},
    {"7101", "INTERESES POR CREDITOS", "0", "0", "0", "3500.00"},
    {"8104", "INTERESES EN SUSPENSO", "0", "2000.00", "0", "150.00"},
}};
// The accounts the chart leaves out: their balances lead nowhere.
constexpr std::string_view kAccountOutsideChart = "1405";

struct DemoCreditType {
    std::string_view code;
    std::string_view name;
};
// The credit-type letters of the demo's credit products, and one that no product has.
constexpr std::array<DemoCreditType, 5> kCreditTypes{{
    {"A ", "COMERCIALES"},
    {"B ", "CONSUMO"},
    {"C ", "HIPOTECARIOS PARA VIVIENDA"},
    {"D ", "MICROEMPRESAS"},
    {"F ", "OTROS CREDITOS"},
}};

class Record {
  public:
    explicit Record(const layouts::RecordLayout& layout) : bytes_(layout.length, ' ') {
        layouts::put_empty(layout, {bytes_.data(), bytes_.size()});
    }
    Record& set(const layouts::FieldSpec& f, std::string_view value) {
        if (const std::string why = layouts::put_value(f, {bytes_.data(), bytes_.size()}, value);
            !why.empty())
            throw std::logic_error("demo record field " + std::string(f.name) + ": " + why);
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

}  // namespace

void demo_accounting_records(
    std::string_view coop,
    const std::function<void(std::string_view routine, std::string_view record)>& sink) {
    for (const DemoAccount& a : kAccounts) {
        if (a.code != kAccountOutsideChart) {
            Record r(chart::layout());
            r.set(chart::kCooperative, coop)
                .set(chart::kAccountCode, a.code)
                .set(chart::kAccountName, a.name);
            sink("FCONA01", r.bytes());
        }
        Record b(balance::layout());
        b.set(balance::kCooperative, coop)
            .set(balance::kAccountCode, a.code)
            .set(balance::kOpeningFirst, a.opening_first)
            .set(balance::kOpeningSecond, a.opening_second);
        for (std::size_t m = 1; m <= balance::kMonths; ++m)
            b.set(balance::month_first(m), a.month_first)
                .set(balance::month_second(m), a.month_second);
        sink("FCONA03", b.bytes());
    }
    for (const DemoCreditType& t : kCreditTypes) {
        Record r(credit_type::layout());
        r.set(credit_type::kCooperative, coop)
            .set(credit_type::kCreditTypeCode, t.code)
            .set(credit_type::kCreditTypeName, t.name);
        sink("OCREA473", r.bytes());
    }
}

}  // namespace coopmod::demo
