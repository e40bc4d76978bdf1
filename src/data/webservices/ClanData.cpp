/*
 * Maps the clan record's members to their JSON names.
 */
#include "data/webservices/ClanData.h"

namespace skyrend::data {

// Several wire names differ from the members: ClanType is "type", Valor is "clan_valor" and
// ValorRanking is "valor_ranked". A mistyped string still compiles, so check it against the
// backend's name.
void ClanData::Describe(zarvo::TypeBuilder<ClanData>& t) {
    using C = ClanData;
    t.Name("ClanData")
        .Field("clan_id", &C::ClanID)
        .Field("code", &C::Code)
        .Field("name", &C::Name)
        .Field("motto", &C::Motto)
        .Field("tag", &C::tag)
        .Field("tag_symbol", &C::TagSymbol)
        .Field("tag_color1", &C::TagColor1)
        .Field("tag_color2", &C::TagColor2)
        .Field("member_amount", &C::MemberAmount)
        .Field("owner_id", &C::OwnerID)
        .Field("min_valor", &C::MinValor)
        .Field("date_created", &C::DateCreated)
        .Field("location_id", &C::LocationID)
        .Field("type", &C::ClanType)
        .Field("clan_valor", &C::Valor)
        .Field("valor_ranked", &C::ValorRanking);
}

}  // namespace skyrend::data
