#include "exports/fqmzt11a/columns.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "suite/layouts/loan_record.h"
#include "suite/layouts/member_record.h"

namespace coopmod::exports::fqmzt11a {

namespace {

using common::ConstField;
using common::Field;
namespace loan = suite::layouts::loan_record;
namespace member = suite::layouts::member_record;

using CodeText = std::pair<std::string_view, std::string_view>;

constexpr std::array<CodeText, 4> kCreditTypes{{
    {"A", "Comercial"},
    {"B", "Consumo"},
    {"C", "Vivienda"},
    {"D", "Micro Empresa"},
}};

constexpr std::array<CodeText, 4> kGuaranteeTypes{{
    {"01", "GARANTIAS REALES"},
    {"02", "GARANTIAS PERSONALES"},
    {"03", "PRENDA SOBRE TITULO-VALORES"},
    {"04", "PRENDA SOBRE DINERO"},
}};

constexpr std::array<CodeText, 3> kGuaranteeSubtypes{{
    {"01", "GARANTIA AUTOLIQUIDABLE"},
    {"02", "GARANTIA DE LENTA REALIZACION"},
    {"03", "OTROS TIPOS DE GARANTIAS"},
}};

constexpr std::array<CodeText, 15> kGuaranteeClasses{{
    {"004", "AVALES"},
    {"005", "GARANTES"},
    {"006", "CODEUDORES"},
    {"007", "DEPOSITOS"},
    {"008", "TITULO VALORES"},
    {"009", "FIANZAS INSTITUCIONES FINANCIERAS"},
    {"010", "CARTAS DE CREDITO"},
    {"011", "SEGURO DE CREDITOP EXPORTACION"},
    {"012", "1ra. PRENDA MERCANTIL"},
    {"013", "HIPOTECA 1er. RANGO"},
    {"014", "HIPOTECA MAQUINARIA/PRODUCTOS"},
    {"015", "HIPOTECA NAVAL"},
    {"016", "COBRANZA VENCIMIENTO HASTA 360 DIAS"},
    {"017", "PRENDA AGRICOLA"},
    {"099", "OTRAS GARANTIAS"},
}};

template <std::size_t N>
std::string_view text_of(const std::array<CodeText, N>& table, std::string_view code) {
    for (const auto& [c, text] : table)
        if (c == code)
            return text;
    return {};
}

// Decimals of the suite's rates and the ones the rate columns show.
constexpr int kRateScale = 4;
constexpr int kShownRateScale = 3;
constexpr std::int64_t kMonthsPerYear = 12;
// A month of the term counts 30 days; the term is shown in hundredths of a month.
constexpr std::int64_t kDaysPerMonth = 30;
constexpr std::int64_t kHundredths = 100;
constexpr int kTermDigits = 4;
constexpr int kAmountDigits = 15;

std::int64_t power_of_ten(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

}  // namespace

const LineLayout& title_layout() {
    static const LineLayout layout{
        {"Codigo Socio", 12},
        {"Nombre Socio", 35},
        {"Documento", 23},
        {"Numero Prestamo", 23},
        {"Numero Pagare", 23},
        {"Moneda", 20},
        {"Tipo de Credito", 15},
        {"Producto Credito", 25},
        {"Oficina del Prestamo", 25},
        {"Nombre Sectorista", 40},
        {"Fecha Ejecucion", 15},
        {"Monto Prestamo", 20},
        {"Saldo Prestamo", 20},
        {"Monto Pagado", 20},
        {"Tasa Anual", 10},
        {"Tasa Mensual", 12},
        {"Numero Cuotas", 13},
        {"Plazo en Meses", 15},
        {"Frecuencia Pagos", 16},
        {"Dias de Gracia", 14},
        {"Cuotas Atrasadas", 16},
        {"Vto.Prestamo", 12},
        {"Requerimiento Provision", 23},
        {"Provision Constituida", 21},
        {"Sobrante/Faltante", 20},
        {"Interes", 20},
        {"Interes Suspenso", 20},
        {"Clasificacion", 13},
        {"Tipo Garantia", 40},
        {"Sub Tipo Garantia", 40},
        {"Clase Garantia", 40},
        {"Monto Garantia", 20},
        {"Condicion Cambio de Plazo", 30},
    };
    return layout;
}

const LineLayout& detail_layout() {
    static const LineLayout layout{
        {"", 12}, {"", 35}, {"", 21}, {"", 23}, {"", 23}, {"", 20}, {"", 20}, {"", 25}, {"", 25},
        {"", 40}, {"", 15}, {"", 20}, {"", 20}, {"", 20}, {"", 8},  {"", 8},  {"", 4},  {"", 14},
        {"", 4},  {"", 4},  {"", 4},  {"", 12}, {"", 20}, {"", 20}, {"", 20}, {"", 20}, {"", 20},
        {"", 1},  {"", 40}, {"", 40}, {"", 40}, {"", 20}, {"", 40},
    };
    return layout;
}

void put_credit_type(char letter, Field out) {
    const std::string_view text = text_of(kCreditTypes, std::string_view{&letter, 1});
    common::move_text(out, text.empty() ? std::string_view{&letter, 1} : text);
}

std::string_view guarantee_type_text(std::string_view code) {
    return text_of(kGuaranteeTypes, code);
}

std::string_view guarantee_subtype_text(std::string_view code) {
    return text_of(kGuaranteeSubtypes, code);
}

std::string_view guarantee_class_text(std::string_view code) {
    return text_of(kGuaranteeClasses, code);
}

void put_loan_number(ConstField record, Field out) {
    std::string text;
    text.reserve(23);
    text += common::view(loan::kOfficeCode.in(record));
    text += '-';
    text += common::view(loan::kProductType.in(record));
    text += '-';
    text += common::view(loan::kProductSubtype.in(record));
    text += ' ';
    text += common::view(loan::kLoanSerial.in(record));
    text += '-';
    text += common::view(loan::kLoanSequence.in(record));
    text += common::view(loan::kLoanSuffix.in(record));
    common::move_text(out, text);
}

void put_document(ConstField record, Field out) {
    const bool first = !common::is_blank(member::kDocumentType.in(record));
    const ConstField type =
        (first ? member::kDocumentType : member::kSecondDocumentType).in(record);
    const ConstField number =
        (first ? member::kDocumentNumber : member::kSecondDocumentNumber).in(record);
    std::string text{common::view(type)};
    text += ' ';
    text += common::view(number);
    common::move_text(out, text);
}

std::int64_t last_digits(std::int64_t value, int digits) {
    return value % power_of_ten(digits);
}

common::Decimal as_packed_amount(common::Decimal value) {
    const common::Decimal hundredths = value.rescaled(2);
    return {last_digits(hundredths.unscaled(), kAmountDigits), 2};
}

void edit_rate(std::int64_t rate, Field out) {
    kRatePicture.edit(
        common::Decimal(rate / power_of_ten(kRateScale - kShownRateScale), kShownRateScale), out);
}

std::int64_t monthly_rate(std::int64_t annual_rate) {
    return annual_rate / kMonthsPerYear;
}

void edit_term_months(std::int64_t instalments, std::int64_t frequency, std::int64_t first_days,
                      Field out) {
    const std::int64_t spread = last_digits(std::llabs((instalments - 1) * frequency), kTermDigits);
    const std::int64_t days = last_digits(spread + first_days, kTermDigits);
    kTermPicture.edit(common::Decimal(days * kHundredths / kDaysPerMonth, 2), out);
}

}  // namespace coopmod::exports::fqmzt11a
