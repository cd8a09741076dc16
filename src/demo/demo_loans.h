#pragma once
// The credit side of the demo cooperative: credit products with their accounts, refinanced and
// judicial products, offices, officers, currencies, locations and activities, each member's
// status and loans, with their states, instalments (pending, late and settled), the settling
// movements of cancelled loans in each settlement form, ratings, provisions by classification,
// guarantees, exclusions, term changes, receivable interest, overdue capital and judicial
// collection. Its own random stream keeps the rest of the demo's data the same
// bytes for a seed, whatever the loans draw.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace coopmod::demo {

// The routines whose records the credit side makes.
inline constexpr std::array<std::string_view, 24> kDemoLoanRoutines{
    "OCREA38",  "OCREA149", "OCLIA12",  "FCONA15",  "OCREA03", "SCONA05", "OCLIA19", "OCREA48",
    "OCREA105", "OCREA91",  "OCREA93",  "OCREA147", "OCREA37", "OCLIA08", "OCREA21", "OCREA92",
    "OCREA70",  "OCREA102", "OCREA210", "OCREA05",  "OCREA58", "OCLIA07", "OCLIA18", "OCLIA90"};

// Where a member lives and what it does, as the member record holds it: the street and the
// four address parts, the four location levels ("0000" for a level not given) and the
// activity code. The same member index always gives the same place.
struct DemoMemberPlace {
    std::string_view street;
    std::string_view house_number;
    std::string_view block;
    std::string_view lot;
    std::string_view interior;
    std::array<std::string_view, 4> levels;
    std::string_view activity_code;
};

// The document type of a member's first document: most members' "01", some "04", which the
// status records admit with a regulator digit of its own.
std::string_view demo_first_document_type(std::size_t member_index);

class DemoLoans {
  public:
    using Sink = std::function<void(std::string_view routine, std::string_view record)>;

    // The credit side of a demo of this seed, handing each record to `sink`.
    DemoLoans(std::uint64_t seed, Sink sink);

    // The number of a member's status record in the member record.
    static std::string status_number(std::size_t member_index);
    // The address, location and activity of a member of the member file.
    static DemoMemberPlace member_place(std::size_t member_index);

    // The products, offices, officers, currencies and guarantee sub-table of a cooperative.
    void reference_records(std::string_view coop);
    // The status record and the loans of a member of the member file.
    void member(std::string_view coop, std::string_view member_number, std::size_t index);
    // Draws a loan of someone the member file does not know and writes none of its records:
    // the credit base export cannot report a credit without its member, and the draws keep the
    // loans after it as they were.
    void stranger_loan(std::string_view coop, std::string_view member_number);

  private:
    std::uint64_t pick(std::uint64_t n) { return rng_() % n; }
    bool percent(std::uint64_t p) { return pick(100) < p; }
    // A date of a year, days 1 to 28 so every month has them.
    std::string date_of_year(std::uint64_t year);
    void loan(std::string_view coop, std::string_view member_number);
    // The instalments of a loan, with the movements that settled those of a cancelled one.
    void instalment_records(const std::string& credit_key, bool cancelled, std::int64_t lent,
                            std::uint64_t count);
    void ratings(std::string_view coop, std::string_view member_number);

    std::mt19937_64 rng_;
    Sink sink_;
    std::uint64_t sequence_ = 0;
    std::uint64_t cancelled_ = 0;
};

}  // namespace coopmod::demo
