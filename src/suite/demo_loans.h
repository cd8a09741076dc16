#pragma once
// The credit side of the demo cooperative: credit products, offices, officers and currencies,
// each member's status and loans, with their instalments, ratings, provisions, guarantees,
// exclusions and term changes. Its own random stream keeps the rest of the demo's data the same
// bytes for a seed, whatever the loans draw.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace coopmod::suite {

// The routines whose records the credit side makes.
inline constexpr std::array<std::string_view, 14> kDemoLoanRoutines{
    "OCREA38", "OCREA149", "OCLIA12", "FCONA15", "OCREA03",  "SCONA05", "OCLIA19",
    "OCREA48", "OCREA105", "OCREA91", "OCREA93", "OCREA147", "OCREA37", "OCLIA08"};

class DemoLoans {
  public:
    using Sink = std::function<void(std::string_view routine, std::string_view record)>;

    // The credit side of a demo of this seed, handing each record to `sink`.
    DemoLoans(std::uint64_t seed, Sink sink);

    // The number of a member's status record in the member record.
    static std::string status_number(std::size_t member_index);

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
    void ratings(std::string_view coop, std::string_view member_number);

    std::mt19937_64 rng_;
    Sink sink_;
    std::uint64_t sequence_ = 0;
};

}  // namespace coopmod::suite
