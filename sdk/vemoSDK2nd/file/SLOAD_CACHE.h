#pragma once

// One entry of a load cache's table: a resource's file name and its level. A
// table ends with an entry whose name is null or empty.
struct SLOAD_CACHE
{
    const char* name;
    int level;
};
