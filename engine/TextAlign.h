#pragma once

// Where drawText places a line relative to its (x, y).
enum class TextAlign { Left, Centre, Right };
