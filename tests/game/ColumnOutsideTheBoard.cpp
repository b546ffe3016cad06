// Must not compile: DropDisc takes only the columns of the board, and the
// test that builds this file passes only on the compiler's refusal of the
// number COLUMN.
#include "Unit2.h"

void DropOutsideTheBoard()
{
    Form2->DropDisc(COLUMN);
}
