#pragma once
// Everything of plat_text in one include.
#include "platform/text/arg.hpp"
#include "platform/text/ascii.hpp"
#include "platform/text/enum_table.hpp"
#include "platform/text/format.hpp"
#include "platform/text/number_format.hpp"
#include "platform/text/parse.hpp"
