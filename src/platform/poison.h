// Forced into every engine source: the engine reaches time, randomness, files,
// process exit and the toolkits only through the platform layer (namespace plat).
#pragma once

// Standard headers that mention the poisoned names are read first, so that
// only the engine's own uses are refused.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <emmintrin.h>
#include <immintrin.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#pragma GCC poison time rand srand fopen freopen exit system getenv rename
#pragma GCC poison clock_gettime gettimeofday usleep nanosleep

// Toolkit headers: defining their include guards turns an include into nothing,
// so any use of their names fails to compile.
#define __GTK_H__
#define __GDK_H__
#define __G_LIB_H__
#define SDL_h_
#define _FONTCONFIG_H_
#define FT_FREETYPE_H_ "poisoned"
#define AVFORMAT_AVFORMAT_H
#define AVCODEC_AVCODEC_H
#define SWSCALE_SWSCALE_H
