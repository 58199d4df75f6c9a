// The buff properties: how a named property with an amount changes a buff's holder (BuffBase::PropertyAdd and
// PropertyRemove, defined in buff_property.cpp). Most names have a rule of their own (stat families with their
// recomputation, attack, defence and speeds with their floors, multipliers and adders of single fields,
// chances, forms, values that are set or kept larger or smaller, id lists, battle-cry queues, one-shot effects,
// a cast, the druid bond); any other name that is exactly the name of an int or float field of the unit record
// changes that field directly (status_info_fields.h). Names are compared exactly, upper and lower case
// included. An unknown name changes nothing.
//
// A removal is the arithmetic inverse of the addition. Two kinds of amount have no inverse: a multiplier of 0
// and a chance of 1 (taking them back divides by zero and leaves the stat at infinity or NaN). A buff must not
// apply such an amount: IsReversibleAmount tells, and the buff kinds refuse a row that would.
//
// The properties that set a field or keep its larger or smaller value, and the forms, do not stack: the
// removal of any one of them resets the field, even while another buff of the same property still runs.
#pragma once

#include <string_view>

namespace game {

// Whether property `propertyName` applied with `amount` can be taken back exactly by its removal: false for a
// multiplier property with amount 0 and for a chance property with amount 1; true for everything else
// (including names without a rule, which change nothing or a field by addition).
bool IsReversibleAmount(std::string_view propertyName, float amount);

}  // namespace game
