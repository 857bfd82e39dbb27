#pragma once
// A plain XML rendering of a save-file object graph, for reading a profile
// by eye and for tools that prefer XML. It is an export only: nothing reads
// it back, and it is not the runtime's XML serialiser's form.
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <UserData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
//     <version>0</version>
//     <roomName></roomName>
//     <bucks>20</bucks>                        obscured integers: their value
//     <equippedItemList>                       List`1 and arrays: one child per
//       <item>aGun01</item>                    item, named "item"
//     </equippedItemList>
//     <recentGameMode>0</recentGameMode>       enumerations: their number
//     <flag>                                   Dictionary`2: key/value children
//       <item><key>...</key><value>1</value></item>
//     </flag>
//     <airpistolSeason xsi:nil="true" />       null
//   </UserData>
//
// The root element is named after the root's class, every other element
// after its member; characters a name cannot hold become '_'. Primitives are
// their invariant text (floating point with enough digits to round-trip,
// DateTime as its ticks). A back reference (a cycle) is an empty element
// with cycle="true".
#include <string>

#include "platform/nrbf/node.hpp"

namespace SaveFileXml {

std::string Render(const plat::nrbf::Node& root);

}  // namespace SaveFileXml
