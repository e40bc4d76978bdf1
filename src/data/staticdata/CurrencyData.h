/*
 * Pairs a currency type with an amount and describes both for the record builder; a default
 * instance has type Invalid and amount 0.
 */
#pragma once
// An amount of one game currency.

#include <cstdint>

#include "data/staticdata/RecordJson.h"
#include "foundation/util/GameEnums.h"

namespace skyrend::data {

using zarvo::CurrencyType;

struct CurrencyData {
    CurrencyType Type = CurrencyType::Invalid;
    std::int32_t Amount = 0;

    static void Describe(zarvo::BuilderOf<CurrencyData> auto& t) {
        t.Name("CurrencyData").Field("type", &CurrencyData::Type).Field("amount", &CurrencyData::Amount);
    }
};

}  // namespace skyrend::data
