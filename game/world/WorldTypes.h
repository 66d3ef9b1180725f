#pragma once
// Makes the course components (pool, grid, tiles, spawners, bridges, platforms) known by name.
void RegisterWorldTypes();
