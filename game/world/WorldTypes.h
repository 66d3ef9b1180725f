#pragma once
// Makes the course components (pool, grid, tiles, spawners, bridges, platforms) known by name, and
// declares the course's layers.
void RegisterWorldTypes();
