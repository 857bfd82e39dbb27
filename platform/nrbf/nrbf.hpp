#pragma once
// The whole NRBF layer: the graph model, the reader, the writer and the
// layouts of the standard .NET types.
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/graph.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/types.hpp"
#include "platform/nrbf/writer.hpp"
