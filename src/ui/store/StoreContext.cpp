#include "ui/store/StoreContext.h"
