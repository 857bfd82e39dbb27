#pragma once
// Readers of the catalogue's record values in data files:
//   TqCost      {"type": "coin", "amount": 1500}
//   ItemOption  {"optionType": "Stability", "optionValue": 0.1}
// Both keys are required and no other key is allowed; an error names the
// inner key ("cost.amount").
#include <initializer_list>
#include <string_view>

#include "data/item_option.hpp"
#include "data/tq_cost.hpp"
#include "platform/core/registry.hpp"

namespace catalogue_detail {

// Checks that `j` is an object with exactly the keys `keys`. False with the
// session's error set otherwise.
bool CheckRecordKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys, plat::LoadSession& s,
                     const plat::LoadContext& w);
plat::LoadContext Inner(const plat::LoadContext& w, std::string_view key);

}  // namespace catalogue_detail

template <>
struct plat::FieldCodec<TqCost> {
  static bool read(TqCost& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    using catalogue_detail::Inner;
    if (!catalogue_detail::CheckRecordKeys(j, {"type", "amount"}, s, w)) return false;
    return FieldCodec<TqCostType>::read(out.type, j["type"], s, Inner(w, "type")) &&
           FieldCodec<int32_t>::read(out.amount, j["amount"], s, Inner(w, "amount"));
  }
};

template <>
struct plat::FieldCodec<ItemOption> {
  static bool read(ItemOption& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    using catalogue_detail::Inner;
    if (!catalogue_detail::CheckRecordKeys(j, {"optionType", "optionValue"}, s, w)) return false;
    return FieldCodec<ItemOption::OptionType>::read(out.optionType, j["optionType"], s, Inner(w, "optionType")) &&
           FieldCodec<float>::read(out.optionValue, j["optionValue"], s, Inner(w, "optionValue"));
  }
};
