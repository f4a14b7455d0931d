#pragma once
// The Bromlet library: one header per family of routines.
#include "bromlet/byteorder.h"
#include "bromlet/constants.h"
#include "bromlet/dates.h"
#include "bromlet/errorlog.h"
#include "bromlet/filelists.h"
#include "bromlet/files.h"
#include "bromlet/lifecycle.h"
#include "bromlet/paths.h"
#include "bromlet/process.h"
#include "bromlet/registry.h"
#include "bromlet/strings.h"
