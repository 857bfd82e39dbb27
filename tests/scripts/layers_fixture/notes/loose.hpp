#pragma once
// A header in a folder that holds no target's sources.
