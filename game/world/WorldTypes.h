#pragma once
// Makes the course components (pool, grid, tiles, spawners, bridges, platforms) known by name.
void RegisterWorldTypes();
// The course's layer collision matrix: tiles, islands, bridges and the water are static and meet
// only runners, so static pairs among them are never tested or reported as trigger overlaps.
void ConfigureCourseLayers();
