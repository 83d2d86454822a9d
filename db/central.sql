-- Reference schema of the central database, as the terminal reads and writes it.
-- The administration system owns the real one; this one serves tests, the demo and new
-- installations. Amounts are DECIMAL(14,2); check keys and passwords use a binary collation so that enciphered
-- text (any character, NUL included) is stored and compared exactly.

CREATE TABLE `configuracion` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `fecha` DATE NULL,
  `carrera` INT NOT NULL DEFAULT 0,
  `modificar` INT NOT NULL DEFAULT 0,
  `cab_max` INT NOT NULL DEFAULT 0,
  `apuesta_max_td` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `apuesta_max_tf` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cupo_td_opcion` INT NOT NULL DEFAULT 0,
  `cupo_tf_opcion` INT NOT NULL DEFAULT 0,
  `cupo_pt` INT NOT NULL DEFAULT 0,
  `opcioncupopt` INT NOT NULL DEFAULT 0,
  `venta_pt` INT NOT NULL DEFAULT 0,
  `mensajetf` VARCHAR(255) NOT NULL DEFAULT '',
  `dias` INT NOT NULL DEFAULT 0,
  `cobroespecial` INT NOT NULL DEFAULT 0,
  `empresa` VARCHAR(100) NOT NULL DEFAULT '',
  `rif` VARCHAR(45) NOT NULL DEFAULT '',
  `impresion_datos` INT NOT NULL DEFAULT 0,
  `min_vbs` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `max_vdls` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `multimoneda` INT NOT NULL DEFAULT 0,
  `dolar_activado` INT NOT NULL DEFAULT 0,
  `nu_administrador` VARCHAR(45) NOT NULL DEFAULT '',
  `nu_tecnico` VARCHAR(45) NOT NULL DEFAULT '',
  `juego` VARCHAR(100) NOT NULL DEFAULT '',
  `vmt` INT NOT NULL DEFAULT 0,
  `vmp` INT NOT NULL DEFAULT 0,
  `vmg` INT NOT NULL DEFAULT 0,
  `mcobro` VARCHAR(255) NOT NULL DEFAULT '',
  `version` INT NOT NULL DEFAULT 0,
  `web` VARCHAR(255) NOT NULL DEFAULT '',
  `mora` INT NOT NULL DEFAULT 0,
  `mensaje` VARCHAR(255) NOT NULL DEFAULT '',
  `mostrartf` INT NOT NULL DEFAULT 0,
  `mostrar_pt` INT NOT NULL DEFAULT 0,
  `mensajeclientes` VARCHAR(255) NOT NULL DEFAULT '',
  `pantalla_td` INT NOT NULL DEFAULT 0,
  `pantalla_tf` INT NOT NULL DEFAULT 0,
  `por_td` DECIMAL(14,4) NOT NULL DEFAULT 0,
  `por_tablafija` DECIMAL(14,4) NOT NULL DEFAULT 0,
  `valor_tabladinamica` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `valor_tabladinamica2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `valortablafija` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `valortablafija2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `usuarios` (
  `usuario` VARCHAR(45) NOT NULL,
  `clave` VARCHAR(128) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '',
  `grupo` VARCHAR(45) NOT NULL DEFAULT '',
  `nivel` VARCHAR(45) NOT NULL DEFAULT '',
  `nombre` VARCHAR(100) NOT NULL DEFAULT '',
  `estatus` VARCHAR(20) NOT NULL DEFAULT '',
  `mac` VARCHAR(45) NOT NULL DEFAULT '',
  `fecha_ingreso` VARCHAR(10) NOT NULL DEFAULT '',
  `hora_ingreso` VARCHAR(20) NOT NULL DEFAULT '',
  `ip_pc` VARCHAR(45) NOT NULL DEFAULT '',
  `version` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`usuario`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `grupos` (
  `grupo` VARCHAR(45) NOT NULL,
  `ch` VARCHAR(100) NOT NULL DEFAULT '',
  `ticket_cobro` INT NOT NULL DEFAULT 0,
  `cupoviptf` SMALLINT NOT NULL DEFAULT 0,
  `name_empresa` VARCHAR(100) NOT NULL DEFAULT '',
  `rif_empresa` VARCHAR(45) NOT NULL DEFAULT '',
  `direccion_empresa` VARCHAR(255) NOT NULL DEFAULT '',
  `tlf_empresa` VARCHAR(45) NOT NULL DEFAULT '',
  `mostrar_tf` INT NOT NULL DEFAULT 0,
  `mostrar_pt` INT NOT NULL DEFAULT 0,
  `Mostrar_td` INT NOT NULL DEFAULT 0,
  `mensajech` VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (`grupo`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `carreras` (
  `id_carrera` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `fecha` DATE NOT NULL,
  `carrera` INT NOT NULL,
  `caballo` VARCHAR(60) NOT NULL DEFAULT '',
  `nu_caballo` INT NOT NULL DEFAULT 0,
  `retirado` TINYINT NOT NULL DEFAULT 0,
  `retirado2` TINYINT NOT NULL DEFAULT 0,
  `retirado_tf` TINYINT NOT NULL DEFAULT 0,
  `retirado_tf2` TINYINT NOT NULL DEFAULT 0,
  `retirado_pt` TINYINT NOT NULL DEFAULT 0,
  `retirado_pt2` TINYINT NOT NULL DEFAULT 0,
  `valor_td` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `valor_td2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `valor_tf` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `valor_tf2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `estado` TINYINT NOT NULL DEFAULT 0,
  `estado_td2` TINYINT NOT NULL DEFAULT 0,
  `estado_tf` TINYINT NOT NULL DEFAULT 0,
  `estado_tf2` TINYINT NOT NULL DEFAULT 0,
  `estado2_tf` TINYINT NOT NULL DEFAULT 0,
  `estado_pt` TINYINT NOT NULL DEFAULT 0,
  `estado_pt2` TINYINT NOT NULL DEFAULT 0,
  `apuesta_max_td` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `apuesta_max_td2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `apuesta_max_tf` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `apuesta_max_tf2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `apuesta_max_pt` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `apuesta_max_pt2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `puesto` VARCHAR(30) NOT NULL DEFAULT '',
  `puesto2` VARCHAR(30) NOT NULL DEFAULT '',
  `win` INT NOT NULL DEFAULT 0,
  `win_ganadores` INT NOT NULL DEFAULT 0,
  PRIMARY KEY (`id_carrera`),
  KEY `ix_carreras_carrera` (`fecha`, `carrera`, `id_carrera`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `ma_principal` (
  `numero` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `carrera` INT NOT NULL DEFAULT 0,
  `caballo` INT NOT NULL DEFAULT 0,
  `monto` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `tablas` INT NOT NULL DEFAULT 0,
  `puesto` DECIMAL(10,2) NOT NULL DEFAULT 0,
  `taquilla` VARCHAR(45) NOT NULL DEFAULT '',
  `grupo` VARCHAR(45) NOT NULL DEFAULT '',
  `hora` TIME NULL,
  `fecha` DATE NULL,
  `estatus` TINYINT NOT NULL DEFAULT 0,
  `nu_boleto` VARCHAR(25) NOT NULL DEFAULT '',
  `cobrado` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `fecha_cobro` VARCHAR(10) NOT NULL DEFAULT '',
  `id_juego` TINYINT NOT NULL DEFAULT 1,
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `llave1` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `llave2` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `llave3` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `llave4` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  PRIMARY KEY (`numero`),
  KEY `ix_ma_boleto` (`nu_boleto`),
  KEY `ix_ma_taquilla` (`taquilla`, `fecha`),
  KEY `ix_ma_venta` (`fecha`, `carrera`, `caballo`, `grupo`, `id_juego`, `id_moneda`, `tablas`, `monto`),
  KEY `ix_ma_cuadre` (`fecha`, `grupo`, `id_juego`, `id_moneda`, `taquilla`, `carrera`, `monto`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The archive of earlier days: the ticket columns plus the betting house they were sold in.
CREATE TABLE `ventas` (
  `numero` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `carrera` INT NOT NULL DEFAULT 0,
  `caballo` INT NOT NULL DEFAULT 0,
  `monto` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `tablas` INT NOT NULL DEFAULT 0,
  `puesto` DECIMAL(10,2) NOT NULL DEFAULT 0,
  `taquilla` VARCHAR(45) NOT NULL DEFAULT '',
  `grupo` VARCHAR(45) NOT NULL DEFAULT '',
  `hora` TIME NULL,
  `fecha` DATE NULL,
  `estatus` TINYINT NOT NULL DEFAULT 0,
  `nu_boleto` VARCHAR(25) NOT NULL DEFAULT '',
  `cobrado` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `fecha_cobro` VARCHAR(10) NOT NULL DEFAULT '',
  `id_juego` TINYINT NOT NULL DEFAULT 1,
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `llave1` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `llave2` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `llave3` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `llave4` VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL DEFAULT '0',
  `ch` VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (`numero`),
  KEY `ix_ventas_boleto` (`nu_boleto`),
  KEY `ix_ventas_taquilla` (`taquilla`, `fecha`),
  KEY `ix_ventas_venta` (`fecha`, `carrera`, `caballo`, `grupo`, `id_juego`, `id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `bitacora` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `numero` INT NOT NULL DEFAULT 0,
  `carrera` INT NOT NULL DEFAULT 0,
  `caballo` INT NOT NULL DEFAULT 0,
  `tablas` INT NOT NULL DEFAULT 0,
  `monto` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `taquilla` VARCHAR(45) NOT NULL DEFAULT '',
  `grupo` VARCHAR(45) NOT NULL DEFAULT '',
  `hora` TIME NULL,
  `fecha` DATE NULL,
  `estatus` TINYINT NOT NULL DEFAULT 0,
  `nu_boleto` VARCHAR(25) NOT NULL DEFAULT '',
  `cobrado` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `motivo` VARCHAR(255) NOT NULL DEFAULT '',
  `usuario` VARCHAR(45) NOT NULL DEFAULT '',
  `tipo_motivo` VARCHAR(45) NOT NULL DEFAULT '',
  `id_juego` TINYINT NOT NULL DEFAULT 1,
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  PRIMARY KEY (`id`),
  KEY `ix_bitacora_grupo` (`fecha`, `grupo`),
  KEY `ix_bitacora_taquilla` (`taquilla`, `fecha`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The day totals of each group, one row per day, group, game and currency: a paid archived
-- ticket moves its amount on the row of its own game and currency, never on another.
CREATE TABLE `ventas_general` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `fecha` DATE NOT NULL,
  `grupo` VARCHAR(45) NOT NULL DEFAULT '',
  `id_juego` TINYINT NOT NULL DEFAULT 1,
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `venta` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `premios` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `saldo` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `monto_porpagar` DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_ventas_general` (`fecha`, `grupo`, `id_juego`, `id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `venta_cupo_td` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `ch` VARCHAR(45) NOT NULL DEFAULT '',
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `cab1` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab3` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab4` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab5` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab6` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab7` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab8` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab9` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab10` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab11` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab12` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab13` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab14` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab15` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab16` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab17` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab18` DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_venta_cupo_td_ch` (`ch`, `id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `venta_cupo_tf` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `ch` VARCHAR(45) NOT NULL DEFAULT '',
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `cab1` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab3` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab4` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab5` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab6` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab7` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab8` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab9` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab10` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab11` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab12` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab13` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab14` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab15` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab16` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab17` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab18` DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_venta_cupo_tf_ch` (`ch`, `id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `venta_cupo_pt` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `ch` VARCHAR(45) NOT NULL DEFAULT '',
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `cab1` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab2` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab3` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab4` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab5` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab6` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab7` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab8` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab9` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab10` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab11` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab12` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab13` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab14` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab15` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab16` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab17` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `cab18` DECIMAL(14,2) NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_venta_cupo_pt_ch` (`ch`, `id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The terminal's own: one row per quota (a horse's tickets of one group, game and currency on
-- a day) that every sale of that quota writes inside its transaction. Sales of one quota queue
-- on it; on a cluster two sales of one quota on two nodes conflict at certification. `boletos`
-- counts the tickets written through it, for the curious; nothing reads it to decide.
-- The office writes these rows too (`oficina` counts its transactions through a row): a
-- transaction that closes or results a race, withdraws a horse, moves a value or turns the day
-- first writes the rows of every quota of the horses it changes, so that on a cluster it
-- conflicts at certification with any sale of them on another node.
CREATE TABLE `cupo_venta` (
  `fecha` DATE NOT NULL,
  `id_carrera` INT UNSIGNED NOT NULL,
  `grupo` VARCHAR(45) NOT NULL,
  `id_juego` TINYINT NOT NULL,
  `id_moneda` TINYINT NOT NULL,
  `boletos` INT UNSIGNED NOT NULL DEFAULT 0,
  `oficina` INT UNSIGNED NOT NULL DEFAULT 0,
  PRIMARY KEY (`fecha`, `id_carrera`, `grupo`, `id_juego`, `id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The terminal's own: what a window did that the office must put right by hand, written in
-- the same transaction as the deed. Today one kind: 'PAGO_SIN_TOTALES', an archived ticket
-- paid while its sale day, group, game and currency had no ventas_general row, so that day's
-- pending total still counts it; the office enters `monto` on that row and sets `atendida`.
CREATE TABLE `incidencia_terminal` (
  `id` INT UNSIGNED NOT NULL AUTO_INCREMENT,
  `registrada` TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `fecha` DATE NOT NULL,
  `taquilla` VARCHAR(45) NOT NULL DEFAULT '',
  `grupo` VARCHAR(45) NOT NULL DEFAULT '',
  `tipo` VARCHAR(30) NOT NULL,
  `nu_boleto` VARCHAR(25) NOT NULL DEFAULT '',
  `fecha_boleto` DATE NULL,
  `id_juego` TINYINT NOT NULL DEFAULT 0,
  `id_moneda` TINYINT NOT NULL DEFAULT 1,
  `monto` DECIMAL(14,2) NOT NULL DEFAULT 0,
  `atendida` TINYINT NOT NULL DEFAULT 0,
  PRIMARY KEY (`id`),
  KEY `ix_incidencia_pendiente` (`atendida`, `fecha`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `tipo_puestos` (
  `id_ref` DECIMAL(10,2) NOT NULL,
  `tipop` VARCHAR(45) NOT NULL DEFAULT '',
  PRIMARY KEY (`id_ref`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `monedas` (
  `id_moneda` TINYINT NOT NULL,
  `moneda` VARCHAR(20) NOT NULL DEFAULT '',
  PRIMARY KEY (`id_moneda`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE `juegos` (
  `id_juego` TINYINT NOT NULL,
  `juego` VARCHAR(45) NOT NULL DEFAULT '',
  PRIMARY KEY (`id_juego`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
